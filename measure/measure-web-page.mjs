// Measures the page in headless Chromium on 127.0.0.1 (reported, never
// asserted by the tests):
//   - navigation to the splash window on screen, cold cache;
//   - bytes transferred before the title window appears, as this plain
//     server sends them and as the brotli copies would be;
//   - renderer CPU while the game waits for the player's card and while a
//     message waits to be confirmed, as a share of one core over 10 s
//     (the main thread's task time, and the whole renderer process);
//   - the whole browser's processor (all its processes) while the game waits
//     for the player's card with the tune playing, against a page that only
//     loops an AudioBuffer in an AudioContext of the same settings: each in
//     a fresh browser, in alternating pairs of `window` seconds, since a
//     single figure on a shared machine moves by a factor of two or three.
//
//   node measure/measure-web-page.mjs [site folder] [seconds] [pairs] [window]
import fs from 'node:fs';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { serve, launch, openGame, repoRoot, until, sleep } from '../tests/web/harness.mjs';
import { waitForForm, HUMAN_TURN } from '../tests/web/game.mjs';
import { REFERENCE } from './audio-loop-page.mjs';

const site = path.resolve(process.argv[2] || path.join(repoRoot, 'build/web/site'));
const seconds = Number(process.argv[3] || 10);
const pairs = Number(process.argv[4] || 3);
const windowSeconds = Number(process.argv[5] || 25);

async function rendererCpu(browser) {
  const session = await browser.target().createCDPSession();
  try {
    const { processInfo } = await session.send('SystemInfo.getProcessInfo');
    return processInfo.filter((p) => p.type === 'renderer').reduce((sum, p) => sum + p.cpuTime, 0);
  } finally {
    await session.detach();
  }
}

async function idleShare(browser, page, what) {
  const client = await page.createCDPSession();
  await client.send('Performance.enable');
  const task = async () => (await client.send('Performance.getMetrics')).metrics
    .find((m) => m.name === 'TaskDuration').value;
  const t0 = await task();
  const c0 = await rendererCpu(browser);
  await sleep(seconds * 1000);
  const t1 = await task();
  const c1 = await rendererCpu(browser);
  console.log(`${what}: main thread ${(100 * (t1 - t0) / seconds).toFixed(2)} % of a core, `
    + `renderer process ${(100 * (c1 - c0) / seconds).toFixed(2)} % of a core`);
}

// Waits until the game waits for the player's card, no message up.
function playersTurn(page) {
  return until(page, (turn) => {
    const phase = document.querySelector('[data-form="frmMain"] [data-control="lblPhase"]');
    return !document.querySelector('[data-form="frmMsg"]') && !document.querySelector('[data-form="frmTalkMsg"]')
      && phase && phase.textContent === turn;
  }, HUMAN_TURN, 60000);
}

// Load, bytes and the renderer's share in one browser.
async function pageFigures() {
  const server = await serve(site);
  const browser = await launch();
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1024, height: 768 });
    const client = await page.createCDPSession();
    await client.send('Network.enable');
    await client.send('Network.setCacheDisabled', { cacheDisabled: true });
    let bytes = 0;
    let counting = true;
    const files = [];
    client.on('Network.responseReceived', (e) => { if (counting) files.push(e.response.url); });
    client.on('Network.loadingFinished', (e) => { if (counting) bytes += e.encodedDataLength; });
    await page.evaluateOnNewDocument(() => {
      window.TREVANTA_TEST = { timeDivisor: 1, audioLog: [] };
      // When the splash is first painted: the frame after it enters the DOM.
      new MutationObserver((_, observer) => {
        if (document.querySelector('[data-form="frmInit"]')) {
          observer.disconnect();
          requestAnimationFrame(() => requestAnimationFrame(() => { window.splashOnScreen = performance.now(); }));
        }
      }).observe(document, { childList: true, subtree: true });
    });
    await page.goto(server.url);
    await until(page, () => window.splashOnScreen, undefined, 20000, 20);
    const splash = await page.evaluate(() => window.splashOnScreen);
    console.log(`navigation to the splash on screen: ${Math.round(splash)} ms`);

    await waitForForm(page, 'frmTitle');
    counting = false;
    console.log(`bytes before the title: ${bytes} (${(bytes / 1048576).toFixed(3)} MiB) in ${files.length} requests`);
    // A host that sends the precompressed copies (scripts/serve-site.py) sends
    // the brotli copy of a file that has one; the headers are left out.
    const compressed = files.reduce((sum, url) => {
      let file = path.join(site, decodeURIComponent(new URL(url).pathname));
      if (file.endsWith('/')) file = path.join(file, 'index.html');
      return sum + fs.statSync(fs.existsSync(`${file}.br`) ? `${file}.br` : file).size;
    }, 0);
    console.log(`bytes before the title, sent as brotli where a copy is: ${compressed} `
      + `(${(compressed / 1048576).toFixed(3)} MiB), headers left out`);

    await idleShare(browser, page, 'the title waits (no sound started yet)');
    await page.keyboard.press('Enter');
    await waitForForm(page, 'frmMsg');
    // Past the synthesizer's start-up, which the first key press begins.
    await sleep(5000);
    await idleShare(browser, page, 'a message waits');
    await page.keyboard.press('Enter');
    await playersTurn(page);
    await sleep(1500);
    await idleShare(browser, page, 'the player\'s card is awaited (the tune playing)');
  } finally {
    await browser.close();
    await server.close();
  }
}

// ---- the whole browser's processor --------------------------------------

const TICKS_PER_SECOND = Number(execFileSync('getconf', ['CLK_TCK']).toString().trim());

// utime + stime of a process and all its descendants, in clock ticks.
function treeTicks(root) {
  const parent = new Map();
  const ticks = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    let stat;
    try {
      stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
    } catch (e) {
      continue; // ended meanwhile
    }
    // Fields after the command name, which may hold spaces: state is field 3.
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    parent.set(Number(entry), Number(fields[1]));
    ticks.set(Number(entry), Number(fields[11]) + Number(fields[12]));
  }
  let sum = 0;
  for (const [pid, t] of ticks) {
    for (let p = pid; p > 1; p = parent.get(p)) {
      if (p === root) {
        sum += t;
        break;
      }
      if (!parent.has(p)) break;
    }
  }
  return sum;
}

async function browserShare(browser) {
  const pid = browser.process().pid;
  const t0 = treeTicks(pid);
  await sleep(windowSeconds * 1000);
  return (treeTicks(pid) - t0) / TICKS_PER_SECOND / windowSeconds;
}

async function gameWaiting(server) {
  const browser = await launch();
  try {
    const { page } = await openGame(browser, server.url);
    await waitForForm(page, 'frmTitle');
    await page.keyboard.press('Enter');
    await waitForForm(page, 'frmMsg');
    await sleep(1000); // a message ignores a press made before it could be read
    await page.keyboard.press('Enter');
    await playersTurn(page);
    if (!await page.evaluate(() => TREVANTA_TEST.audioLog.some((e) => e.call === 'musicPlayFromStart'))) {
      throw new Error('the tune was never started');
    }
    // Past the tune's start-up (fetching the synthesizer and rendering).
    await sleep(8000);
    return await browserShare(browser);
  } finally {
    await browser.close();
  }
}

async function referenceLooping(server) {
  const browser = await launch();
  try {
    const page = await browser.newPage();
    await page.goto(`${server.url}reference.html`, { waitUntil: 'load' });
    await page.click('#go');
    await until(page, () => window.looping);
    await sleep(2000);
    return await browserShare(browser);
  } finally {
    await browser.close();
  }
}

async function processorPairs() {
  const server = await serve(site, { '/reference.html': REFERENCE });
  try {
    const ratios = [];
    for (let i = 0; i < pairs; ++i) {
      const game = await gameWaiting(server);
      const reference = await referenceLooping(server);
      ratios.push(game / reference);
      console.log(`pair ${i + 1}: the game waiting with the tune ${(100 * game).toFixed(1)} % of a core, `
        + `a looping buffer ${(100 * reference).toFixed(1)} % (ratio ${(game / reference).toFixed(2)})`);
    }
    ratios.sort((a, b) => a - b);
    console.log(`browser processor, game / reference: median ${ratios[Math.floor(ratios.length / 2)].toFixed(2)} `
      + `(from ${ratios[0].toFixed(2)} to ${ratios.at(-1).toFixed(2)})`);
  } finally {
    await server.close();
  }
}

await pageFigures();
if (pairs > 0) await processorPairs();
