// Measures the memory of the page's renderer while a match plays with the
// tune on, against a page that only loops an AudioBuffer in an AudioContext
// of the same settings, side by side, each in a fresh headless Chromium with
// a phone's screen (390 x 844 CSS pixels at 3 device pixels to a pixel).
// The figure is the proportional set size of the renderer processes (and
// the page's workers in them), from /proc, with its part in the browser's
// own files and the private part beside it. Reported, never asserted.
//
// Then what the page's parts hold, as the page itself sees them: the
// engine's WebAssembly memory, the rendered tune (its 16-bit samples and
// the audio buffers handed to the audio system), the pictures' decoded
// pixels, the page's JavaScript heap, and each worker still running (its
// JavaScript heap and WebAssembly memory: the synthesizer and its
// soundfont); and the renderer's allocators as the browser accounts for
// them, beside the looping page's. What the parts leave of the difference
// is the browser's own share of a page: documents, style and layout, fonts,
// compositor tiles, and the WebAssembly pages actually touched.
//
//   node measure/measure-web-memory.mjs [site folder] [seconds to settle] [older site folder]
//
// With an older build's site folder, its match is measured first,
// beside the same looping page, and both accounts are printed.
import fs from 'node:fs';
import path from 'node:path';
import { serve, launch, openGame, repoRoot, until, sleep } from '../tests/web/harness.mjs';
import { waitForForm, nextWait, confirmMessage } from '../tests/web/game.mjs';
import { REFERENCE } from './audio-loop-page.mjs';

const site = path.resolve(process.argv[2] || path.join(repoRoot, 'build/web/site'));
const settle = Number(process.argv[3] || 15);
const older = process.argv[4] ? path.resolve(process.argv[4]) : null;
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// The proportional set size, its part in the browser's own files (its
// code above all: a page that uses more of the browser's features touches
// more of it, and its share moves with how many other processes on the
// machine map the same pages at that moment), and the private part (pages
// no other process maps).
function setSizes(pid) {
  const sizes = { pss: 0, files: 0, private: 0 };
  let file = false;
  try {
    for (const line of fs.readFileSync(`/proc/${pid}/smaps`, 'utf8').split('\n')) {
      const mapping = /^[0-9a-f]+-[0-9a-f]+ \S+ \S+ \S+ \S+\s*(.*)$/.exec(line);
      if (mapping) {
        file = mapping[1].startsWith('/') && !mapping[1].startsWith('/memfd:');
        continue;
      }
      const field = /^(Pss|Private_Clean|Private_Dirty):\s+(\d+) kB/.exec(line);
      if (!field) continue;
      const bytes = 1024 * Number(field[2]);
      if (field[1] === 'Pss') {
        sizes.pss += bytes;
        if (file) sizes.files += bytes;
      } else {
        sizes.private += bytes;
      }
    }
  } catch (e) {
    // ended meanwhile
  }
  return sizes;
}

// The browser's own account of each process's memory, by allocator (its
// memory-infra dump): pid -> { allocator name: bytes }, for the allocators
// at the top of its tree, V8's isolates, the compositor's parts and the
// partitions of Blink's allocator (array buffers among them).
async function allocatorDumps(browser) {
  const session = await browser.target().createCDPSession();
  const events = [];
  session.on('Tracing.dataCollected', (e) => events.push(...e.value));
  const complete = new Promise((resolve) => { session.once('Tracing.tracingComplete', resolve); });
  await session.send('Tracing.start', {
    traceConfig: { includedCategories: ['disabled-by-default-memory-infra'], memoryDumpConfig: { triggers: [] } },
    transferMode: 'ReportEvents',
  });
  await session.send('Tracing.requestMemoryDump', { deterministic: true, levelOfDetail: 'detailed' });
  await session.send('Tracing.end');
  await complete;
  await session.detach();
  const dumps = new Map();
  for (const event of events.filter((e) => e.ph === 'v' && e.args?.dumps?.allocators)) {
    const sizes = {};
    for (const [name, dump] of Object.entries(event.args.dumps.allocators)) {
      const size = dump.attrs?.effective_size ?? dump.attrs?.size;
      const depth = name.split('/').length;
      if (size && (depth === 1 || (depth === 2 && /^(v8|cc)\//.test(name))
        || (depth === 3 && name.startsWith('partition_alloc/partitions/')))) {
        sizes[name] = parseInt(size.value, 16);
      }
    }
    dumps.set(event.pid, sizes);
  }
  return dumps;
}

async function renderers(browser) {
  const session = await browser.target().createCDPSession();
  try {
    const { processInfo } = await session.send('SystemInfo.getProcessInfo');
    return processInfo.filter((p) => p.type === 'renderer').map((p) => p.id);
  } finally {
    await session.detach();
  }
}

const MB = (bytes) => (bytes / 1048576).toFixed(1);

// Runs in the page before its scripts: keeps a note of the WebAssembly
// memories made and of every audio buffer (weakly, so that the note holds
// none of them), and which buffers had their samples taken out as arrays:
// those are counted among the page's array buffers too.
function watchMemory() {
  const memories = [];
  const buffers = [];
  const opened = new WeakSet();
  const keep = (result) => {
    const instance = result.instance || result;
    for (const value of Object.values(instance.exports || {})) {
      if (value instanceof WebAssembly.Memory) memories.push(value);
    }
    return result;
  };
  for (const name of ['instantiate', 'instantiateStreaming']) {
    const original = WebAssembly[name];
    WebAssembly[name] = (...args) => original.apply(WebAssembly, args).then(keep);
  }
  const track = (buffer) => { buffers.push(new WeakRef(buffer)); return buffer; };
  const { createBuffer, decodeAudioData } = BaseAudioContext.prototype;
  BaseAudioContext.prototype.createBuffer = function (...args) { return track(createBuffer.apply(this, args)); };
  BaseAudioContext.prototype.decodeAudioData = function (...args) {
    return decodeAudioData.apply(this, args).then(track);
  };
  const { getChannelData } = AudioBuffer.prototype;
  AudioBuffer.prototype.getChannelData = function (...args) {
    opened.add(this);
    return getChannelData.apply(this, args);
  };
  window.memoryNote = () => {
    let audio = 0;
    let audioOpened = 0;
    for (const ref of buffers) {
      const buffer = ref.deref();
      if (!buffer) continue;
      const bytes = 4 * buffer.length * buffer.numberOfChannels;
      audio += bytes;
      if (opened.has(buffer)) audioOpened += bytes;
    }
    return {
      wasm: memories.reduce((sum, m) => sum + m.buffer.byteLength, 0),
      audio,
      audioOpened,
      // A picture drawn for N device pixels to a pixel ("x@3x.jpg") reports
      // its size in CSS pixels, N times smaller each way than it decodes.
      pictures: [...document.images].reduce((sum, img) => {
        const density = Number(/@(\d+)x\.[^./]*$/.exec(img.currentSrc)?.[1] || 1);
        return sum + (img.complete ? 4 * img.naturalWidth * img.naturalHeight * density * density : 0);
      }, 0),
    };
  };
}

// What the page's parts hold, in bytes, after a full garbage collection.
async function account(page) {
  const client = await page.createCDPSession();
  await client.send('HeapProfiler.collectGarbage');
  const note = await page.evaluate(() => window.memoryNote());
  const heap = await client.send('Runtime.getHeapUsage');
  await client.detach();
  const parts = {
    'engine (WebAssembly memory, reserved)': note.wasm,
    'array buffers (the tune\'s 16-bit samples, files read)': heap.backingStorageSize - note.audioOpened,
    'audio buffers (the tune\'s, the effects\')': note.audio,
    'pictures, decoded': note.pictures,
    'page JS heap (used)': heap.usedSize,
  };
  let index = 0;
  for (const worker of page.workers()) {
    const usage = await worker.client.send('Runtime.getHeapUsage');
    const wasm = await worker.evaluate(() => (typeof Module === 'object' && Module.HEAPU8 ? Module.HEAPU8.byteLength : 0));
    const name = `worker ${++index} (${worker.url().split('/').pop()})`;
    parts[`${name}: JS heap and array buffers`] = usage.usedSize + usage.backingStorageSize;
    parts[`${name}: WebAssembly memory, reserved`] = wasm;
  }
  return parts;
}

// The page's own renderer process (which also runs its workers and the
// service worker) is the one that ends when the page is sent to Chromium's
// crash address, which ends the renderer showing it: headless Chromium keeps
// a blank tab's and a spare renderer beside it, and a page's process can
// outlive its tab while its service worker runs.
async function measured(browser, page, what) {
  const before = await renderers(browser);
  const sizes = new Map(before.map((pid) => [pid, setSizes(pid)]));
  const parts = await account(page);
  const dumps = await allocatorDumps(browser);
  await page.goto('chrome://crash').catch(() => {});
  let gone = [];
  for (let tries = 0; gone.length === 0 && tries < 100; ++tries) {
    await sleep(100);
    const now = await renderers(browser);
    gone = before.filter((pid) => !now.includes(pid));
  }
  if (gone.length !== 1) throw new Error(`cannot tell the page's renderer among ${before.join(', ')}`);
  const { pss: total, files, private: own } = sizes.get(gone[0]);
  console.log(`${what}: the page's renderer PSS ${MB(total)} MB (in the browser's files ${MB(files)} MB; `
    + `private ${MB(own)} MB)`);
  return { total, files, own, parts, allocators: dumps.get(gone[0]) || {} };
}

async function game(site, what) {
  const server = await serve(site);
  const browser = await launch();
  try {
    const { page } = await openGame(browser, server.url, { viewport: PHONE, init: watchMemory });
    await waitForForm(page, 'frmTitle', 60000);
    await page.tap('[data-form="frmTitle"] [data-control="cmdStart"]');
    let state;
    while ((state = await nextWait(page, 120000)) === 'message') await confirmMessage(page, { tap: true });
    if (state !== 'turn') throw new Error(`the game waits for ${state}, not the player's card`);
    await sleep(settle * 1000);
    return await measured(browser, page, what);
  } finally {
    await browser.close();
    await server.close();
  }
}

async function loop() {
  const server = await serve(site, { '/loop.html': REFERENCE });
  const browser = await launch();
  try {
    const page = await browser.newPage();
    await page.setViewport(PHONE);
    await page.evaluateOnNewDocument(watchMemory);
    await page.goto(`${server.url}loop.html`, { waitUntil: 'load' });
    await page.tap('#go');
    await until(page, () => window.looping === true);
    await sleep(settle * 1000);
    return await measured(browser, page, 'AudioBuffer loop');
  } finally {
    await browser.close();
    await server.close();
  }
}

// The parts as the page sees them (reserved WebAssembly memory is mostly
// never touched, so it is no share of the resident set), then the
// renderer's allocators against the looping page's.
function report(what, game, reference) {
  const difference = game.total - reference.total;
  console.log(`${what}: ${MB(game.total)} MB against ${MB(reference.total)} MB, difference ${MB(difference)} MB; `
    + `leaving out the browser's files ${MB(game.total - game.files)} against ${MB(reference.total - reference.files)}, `
    + `difference ${MB(difference - game.files + reference.files)} MB; `
    + `private: ${MB(game.own)} against ${MB(reference.own)}, difference ${MB(game.own - reference.own)} MB`);
  console.log('  what the page holds:');
  for (const [part, bytes] of Object.entries(game.parts)) console.log(`    ${part}: ${MB(bytes)} MB`);
  console.log('  the renderer\'s allocators, this page / the looping page (MB):');
  const names = [...new Set([...Object.keys(game.allocators), ...Object.keys(reference.allocators)])]
    .filter((name) => Math.max(game.allocators[name] || 0, reference.allocators[name] || 0) >= 262144)
    .sort((x, y) => (game.allocators[y] || 0) - (game.allocators[x] || 0));
  for (const name of names) {
    console.log(`    ${name}: ${MB(game.allocators[name] || 0)} / ${MB(reference.allocators[name] || 0)}`);
  }
}

const builds = [[site, 'this build']];
if (older) builds.unshift([older, 'the older build']);
for (const [folder, what] of builds) {
  const [withGame, withLoop] = await Promise.all([game(folder, `match with the tune, ${what}`), loop()]);
  report(what, withGame, withLoop);
}
