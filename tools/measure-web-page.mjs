// Measures the page in headless Chromium on 127.0.0.1 (reported, never
// asserted by the tests):
//   - navigation to the splash window on screen, cold cache;
//   - bytes transferred before the title window appears;
//   - renderer CPU while the game waits for the player's card and while a
//     message waits to be confirmed, as a share of one core over 10 s
//     (the main thread's task time, and the whole renderer process).
//
//   node tools/measure-web-page.mjs [site folder] [seconds]
import path from 'node:path';
import { serve, launch, openGame, repoRoot, until, sleep } from '../tests/web/harness.mjs';
import { waitForForm, HUMAN_TURN } from '../tests/web/game.mjs';

const site = path.resolve(process.argv[2] || path.join(repoRoot, 'build/web/site'));
const seconds = Number(process.argv[3] || 10);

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

  await idleShare(browser, page, 'the title waits (no sound started yet)');
  await page.keyboard.press('Enter');
  await waitForForm(page, 'frmMsg');
  // Past the synthesizer's start-up, which the first key press begins.
  await sleep(5000);
  await idleShare(browser, page, 'a message waits');
  await page.keyboard.press('Enter');
  await until(page, (turn) => {
    const phase = document.querySelector('[data-form="frmMain"] [data-control="lblPhase"]');
    return !document.querySelector('[data-form="frmMsg"]') && !document.querySelector('[data-form="frmTalkMsg"]')
      && phase && phase.textContent === turn;
  }, HUMAN_TURN, 60000);
  await sleep(1500);
  await idleShare(browser, page, 'the player\'s card is awaited (the tune playing)');
} finally {
  await browser.close();
  await server.close();
}
