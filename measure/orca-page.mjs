// Plays a round of the page in a headful Firefox ESR by the keyboard alone,
// at a person's pace, for Orca to read (measure/orca-page.sh runs it beside
// Orca on a screen and a session bus of its own). A measurement's driver,
// not a test: it plays, and notes which of the keys pressed reached the page.
//
//   node measure/orca-page.mjs SITE-FOLDER [TRICKS] [PACE-MS]
// Every key is a real one (xdotool, through the X server), so that Orca
// meets it as it meets a player's: in browse mode it keeps the keys of its
// own moves. A fresh browser has its keys in the address bar, so F6 takes
// them to the page, and the focus to the title's start button, where the
// title puts it; then Return on the title and on each message. In the deal's
// message the game's keys are tried as a player would: a digit (Orca's), F3,
// F1 for 遊び方, Down to read in it, F2 there, Escape. At each turn Return
// plays the card the turn starts on; every third turn the player goes down
// one card first (a card the rule may refuse: Return then says why, and the
// player goes back up), and every other turn plays by Tab and the play
// button (Space), leaving the focus there. With TREVANTA_ORCA_HINT=1 the
// player instead asks the coach (F7) at every turn, hears the hint out and
// plays the card it chose (Return), and asks for the look back (F10) in the
// round's result; with TREVANTA_ORCA_SHOTS=DIR the page's pictures at the
// second and third hints and at the look back are kept there.
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import os from 'node:os';
import { execFileSync } from 'node:child_process';
import { serve, until, sleep } from '../tests/web/harness.mjs';
import { look, nextWait, START_BUTTON } from '../tests/web/game.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const puppeteer = createRequire(path.join(here, '../web/package.json'))('puppeteer-core');

const [site, tricksArg, paceArg] = process.argv.slice(2);
const tricks = Number(tricksArg || 13);
const pace = Number(paceArg || 1500);
const LIST = '[data-form="frmMain"] [data-control="lstTefuda"]';
const hinting = process.env.TREVANTA_ORCA_HINT === '1';
const shots = process.env.TREVANTA_ORCA_SHOTS;
// The coach's answers, under their headings: the hint first, the look back last.
const answer = (page, which) => page.evaluate((i) => {
  const areas = document.querySelectorAll('#coach section p');
  return areas[i < 0 ? areas.length + i : i]?.textContent ?? '';
}, which);
// A listener hears a text out before the next key: about 0.15 s a character.
const hearOut = (text) => sleep(150 * text.length);
const picture = async (page, name) => {
  if (shots) await page.screenshot({ path: path.join(shots, `page-${name}.png`) });
};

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
  const key = (name) => execFileSync('xdotool', ['key', name]);
  key('F6');
  await until(page, () => document.hasFocus(), undefined, 10000, 100);
  // Where the title put it before the keys came to the page.
  await page.$eval(START_BUTTON, (button) => button.focus());
  await page.evaluate(() => {
    window.keysSeen = [];
    document.addEventListener('keydown', (event) => window.keysSeen.push(event.key), true);
  });
  await sleep(pace);
  key('Return');
  // The player plays once a trick: the trick of the player's last card ends
  // before the player's next turn, or with a round's result.
  let played = 0;
  let messages = 0;
  for (;;) {
    const state = await nextWait(page, 120000);
    if (hinting && played >= tricks && state === 'message') {
      // The round's result: the look back, worked out in the coach's worker.
      await sleep(pace * 2);
      key('F10');
      await until(page, () => {
        const areas = document.querySelectorAll('#coach section p');
        const text = areas[areas.length - 1]?.textContent ?? '';
        return text !== '' && text !== '…';
      }, undefined, 120000);
      const lookBack = await answer(page, -1);
      console.log(`look back: ${lookBack}`);
      await picture(page, 'look-back');
      await hearOut(lookBack);
      break;
    }
    if (played >= tricks || (state !== 'message' && state !== 'turn')) break;
    if (state === 'message') {
      await sleep(pace * 2);
      if (messages === 0) {
        for (const name of ['2', 'F3', 'F1', 'Down', 'Down', 'F2', 'Escape']) {
          key(name);
          await sleep(pace * 2);
        }
        console.log(`in the message and 遊び方 the page saw: ${(await page.evaluate(() => window.keysSeen.splice(0))).join(' ')}`);
      }
      messages += 1;
      // A message can follow at once in a window of its own: this one gone.
      await page.$eval('[data-form="frmMsg"]', (el) => { el.dataset.confirmed = 'yes'; });
      await until(page, () => !!document.querySelector('[data-window="frmMsg"][data-ready]'));
      key('Return');
      await until(page, () => !document.querySelector('[data-form="frmMsg"][data-confirmed]'), undefined, 60000);
      continue;
    }
    const before = await look(page);
    await sleep(pace);
    const gone = () => until(page, ([sel, n]) => (document.querySelector(sel)?.children.length ?? 0) < n,
      [LIST, before.hand.length]);
    const handNow = async () => (await look(page)).hand.length;
    if (hinting) {
      key('F7');
      await until(page, () => document.querySelector('#coach section p')?.textContent !== ''
        && !!document.querySelector('[data-form="frmMain"] [data-control="lstTefuda"] [aria-selected="true"]'),
      undefined, 60000);
      const hint = await answer(page, 0);
      console.log(`hint ${played + 1}: ${hint}`);
      if (played === 1 || played === 2) await picture(page, `hint-${played + 1}`);
      await hearOut(hint);
      key('Return');
      await gone();
      played += 1;
      continue;
    }
    if (played % 3 === 1 && before.hand.length > 1) {
      key('Down');
      await sleep(pace);
      key('Return');
      await sleep(pace * 2);
      if (await handNow() < before.hand.length) {
        played += 1;
        continue;
      }
      key('Up');
      await sleep(pace);
    }
    if (played % 2 === 1) {
      key('Tab');
      await sleep(pace);
      const ready = await look(page);
      if (!ready.playEnabled) {
        key('shift+Tab');
        await sleep(pace);
        key('space');
        await sleep(pace);
        key('Tab');
        await sleep(pace);
      }
      key('space');
    } else {
      key('Return');
    }
    await gone();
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
