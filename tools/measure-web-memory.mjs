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
import { waitForForm, HUMAN_TURN } from '../tests/web/game.mjs';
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

async function measured(browser, page, what) {
  const pids = await renderers(browser);
  const total = pids.reduce((sum, pid) => sum + pssKb(pid), 0);
  const client = await page.createCDPSession();
  const heap = await client.send('Runtime.getHeapUsage');
  console.log(`${what}: renderer PSS ${(total / 1024).toFixed(1)} MB in ${pids.length} process(es); `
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
    await until(page, (turn) => {
      const phase = document.querySelector('[data-form="frmMain"] [data-control="lblPhase"]');
      return phase && phase.textContent === turn && TREVANTA_TEST.audioLog.some((e) => e.call === 'musicPlayFromStart');
    }, HUMAN_TURN, 120000, 500);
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
