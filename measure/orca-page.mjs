// Plays a round of the page in a headful Firefox ESR by the keyboard alone,
// at a person's pace, for Orca to read (measure/orca-page.sh runs it beside
// Orca on a screen and a session bus of its own). A measurement's driver,
// not a test: it plays, it checks nothing but that the round was played.
//
//   node measure/orca-page.mjs SITE-FOLDER [TRICKS] [PACE-MS]
// The player's focus is the page's own: a fresh browser has its keys in the
// address bar, so F6 (a real key, as a person would press it) takes them to
// the page, and the focus to the title's start button, where the title puts
// it; then Return on the title and on each message, and at each turn the arrow keys through 手札
// to a card the rule allows, then Return.
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import os from 'node:os';
import { execFileSync } from 'node:child_process';
import { serve, until, sleep } from '../tests/web/harness.mjs';
import { look, nextWait, acceptable, confirmMessage, START_BUTTON } from '../tests/web/game.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const puppeteer = createRequire(path.join(here, '../web/package.json'))('puppeteer-core');

const [site, tricksArg, paceArg] = process.argv.slice(2);
const tricks = Number(tricksArg || 13);
const pace = Number(paceArg || 1500);
const LIST = '[data-form="frmMain"] [data-control="lstTefuda"]';

const server = await serve(path.resolve(site));
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'trevanta-firefox-'));
const browser = await puppeteer.launch({
  browser: 'firefox',
  executablePath: process.env.FIREFOX || '/usr/bin/firefox-esr',
  headless: false,
  userDataDir: profile,
  defaultViewport: { width: 1024, height: 768 },
});
try {
  const [page] = await browser.pages();
  await page.goto(server.url, { waitUntil: 'load' });
  await until(page, () => !!document.querySelector('[data-form="frmTitle"]'), undefined, 60000);
  await sleep(pace);
  execFileSync('xdotool', ['key', 'F6']);
  await until(page, () => document.hasFocus(), undefined, 10000, 100);
  // Where the title put it before the keys came to the page.
  await page.$eval(START_BUTTON, (button) => button.focus());
  await sleep(pace);
  await page.keyboard.press('Enter');
  // The player plays once a trick: the trick of the player's last card ends
  // before the player's next turn, or with a round's result.
  let played = 0;
  for (;;) {
    const state = await nextWait(page, 120000);
    if (played >= tricks || (state !== 'message' && state !== 'turn')) break;
    if (state === 'message') {
      await sleep(pace * 2);
      await confirmMessage(page);
      continue;
    }
    const before = await look(page);
    const choice = acceptable(before.hand, before.lead, before.trump).indexOf(true);
    await sleep(pace);
    await page.keyboard.press('Home');
    for (let i = 0; i < choice; i += 1) {
      await sleep(pace);
      await page.keyboard.press('ArrowDown');
    }
    await until(page, ([sel, k]) => document.querySelector(sel)?.children[k]?.getAttribute('aria-selected') === 'true',
      [LIST, choice]);
    await sleep(pace);
    await page.keyboard.press('Enter');
    await until(page, ([sel, n]) => (document.querySelector(sel)?.children.length ?? 0) < n, [LIST, before.hand.length]);
    played += 1;
  }
  // Time for the last words to be read.
  await sleep(6000);
  console.log(`played ${played} cards`);
} finally {
  await browser.close();
  await server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
