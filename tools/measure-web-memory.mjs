// Measures the memory of the page's renderer while a match plays with the
// tune on, against a page that only loops an AudioBuffer in an AudioContext
// of the same settings, side by side, each in a fresh headless Chromium with
// a phone's screen (390 x 844 CSS pixels at 3 device pixels to a pixel).
// The figure is the proportional set size of the renderer processes (and
// the page's workers in them), from /proc. Reported, never asserted.
//
//   node tools/measure-web-memory.mjs [site folder] [seconds to settle]
import fs from 'node:fs';
import path from 'node:path';
import { serve, launch, openGame, repoRoot, until, sleep } from '../tests/web/harness.mjs';
import { waitForForm, nextWait, confirmMessage } from '../tests/web/game.mjs';
import { REFERENCE } from './audio-loop-page.mjs';

const site = path.resolve(process.argv[2] || path.join(repoRoot, 'build/web/site'));
const settle = Number(process.argv[3] || 15);
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

function pssKb(pid) {
  try {
    const rollup = fs.readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
    return Number(/^Pss:\s+(\d+) kB/m.exec(rollup)[1]);
  } catch (e) {
    return 0;
  }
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

// The page's own renderer process (which also runs its workers and the
// service worker) is the one that ends when the page is sent to Chromium's
// crash address, which ends the renderer showing it: headless Chromium keeps
// a blank tab's and a spare renderer beside it, and a page's process can
// outlive its tab while its service worker runs.
async function measured(browser, page, what) {
  const client = await page.createCDPSession();
  const heap = await client.send('Runtime.getHeapUsage');
  const before = await renderers(browser);
  const sizes = new Map(before.map((pid) => [pid, pssKb(pid)]));
  await page.goto('chrome://crash').catch(() => {});
  let gone = [];
  for (let tries = 0; gone.length === 0 && tries < 100; ++tries) {
    await sleep(100);
    const now = await renderers(browser);
    gone = before.filter((pid) => !now.includes(pid));
  }
  if (gone.length !== 1) throw new Error(`cannot tell the page's renderer among ${before.join(', ')}`);
  const total = sizes.get(gone[0]);
  console.log(`${what}: the page's renderer PSS ${(total / 1024).toFixed(1)} MB; `
    + `page JS heap ${(heap.usedSize / 1048576).toFixed(1)} MB used of ${(heap.totalSize / 1048576).toFixed(1)} MB`);
  return total;
}

async function game() {
  const server = await serve(site);
  const browser = await launch();
  try {
    const { page } = await openGame(browser, server.url, { viewport: PHONE });
    await waitForForm(page, 'frmTitle', 60000);
    await page.tap('[data-form="frmTitle"] [data-control="cmdStart"]');
    let state;
    while ((state = await nextWait(page, 120000)) === 'message') await confirmMessage(page, { tap: true });
    if (state !== 'turn') throw new Error(`the game waits for ${state}, not the player's card`);
    await sleep(settle * 1000);
    return await measured(browser, page, 'match with the tune');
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

const [withGame, withLoop] = await Promise.all([game(), loop()]);
console.log(`difference: ${((withGame - withLoop) / 1024).toFixed(1)} MB`);
