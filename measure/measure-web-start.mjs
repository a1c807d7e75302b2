// Measures the time from opening the start address to the title window on
// screen, the nearest a test can come to a tap on the home-screen icon: a
// fresh tab on the start URL of a phone's screen, first on the first visit
// (nothing kept), then with the program kept by the service worker, online
// and with the server gone. The splash's three seconds are part of it.
// Reported, never asserted.
//
//   node measure/measure-web-start.mjs [site folder] [runs]
import path from 'node:path';
import { serve, launch, repoRoot, until } from '../tests/web/harness.mjs';
import { waitForForm } from '../tests/web/game.mjs';

const site = path.resolve(process.argv[2] || path.join(repoRoot, 'build/web/site'));
const runs = Number(process.argv[3] || 3);
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

async function toTitle(browser, url) {
  const page = await browser.newPage();
  await page.setViewport(PHONE);
  await page.goto(url, { waitUntil: 'domcontentloaded' });
  await waitForForm(page, 'frmTitle', 60000);
  const ms = await page.evaluate(() => performance.now());
  return { page, ms };
}

const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
const figures = { 'first visit': [], 'kept, online': [], 'kept, offline': [] };
for (let run = 0; run < runs; ++run) {
  let server = await serve(site);
  const { port, url } = server;
  const browser = await launch();
  try {
    const first = await toTitle(browser, url);
    figures['first visit'].push(first.ms);
    await until(first.page, async () => (await navigator.serviceWorker.getRegistration())?.active?.state === 'activated',
      undefined, 60000, 100);
    await first.page.close();
    const online = await toTitle(browser, url);
    figures['kept, online'].push(online.ms);
    await online.page.close();
    await server.close();
    const offline = await toTitle(browser, url);
    figures['kept, offline'].push(offline.ms);
    await offline.page.close();
    server = await serve(site, {}, { port });
  } finally {
    await browser.close();
    await server.close();
  }
}
for (const [what, list] of Object.entries(figures)) {
  console.log(`${what}: title after ${Math.round(median(list))} ms (median of ${list.length}: ${list.map(Math.round).join(', ')})`);
}
