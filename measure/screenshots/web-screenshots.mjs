// Takes a PNG of each of the page's five windows in headless Chromium, at
// the real clock, and of the touch layout on three phone screens (the
// player's turn, and a character speaking), and saves them in
// docs/screenshots/web/. The windows' pictures are the design's pictures
// the browser tests compare every engine with (tests/web/looks.test.mjs):
// the same deal and the same scenes (tests/web/looks.mjs).
//
//   node measure/screenshots/web-screenshots.mjs [--phones | --windows] [site folder] [output folder]
//
// The site is build/web/site by default (cmake --build --preset web).
import fs from 'node:fs';
import path from 'node:path';
import { serve, launch, openGame, repoRoot, until } from '../../tests/web/harness.mjs';
import { waitForForm, playTurn, HUMAN_TURN, confirmMessage, nextWait, look, acceptable, START_BUTTON } from '../../tests/web/game.mjs';
import { VIEWPORT, fixClock, walkTheWindows, frameOf } from '../../tests/web/looks.mjs';

const only = process.argv.slice(2).find((a) => a.startsWith('--'));
const [siteArg, outArg] = process.argv.slice(2).filter((a) => !a.startsWith('--'));
const site = path.resolve(siteArg || path.join(repoRoot, 'build/web/site'));
const out = path.resolve(outArg || path.join(repoRoot, 'docs/screenshots/web'));
fs.mkdirSync(out, { recursive: true });

// What the match shows next worth a picture: a character speaking, a
// message, or the turn line naming the player.
function nextScene(page) {
  return until(page, (turn) => {
    if (document.querySelector('[data-form="frmTalkMsg"]')) return 'talk';
    if (document.querySelector('[data-form="frmMsg"]')) return 'message';
    const phase = document.querySelector('[data-form="frmMain"] [data-control="lblPhase"]');
    return phase && phase.textContent === turn ? 'turn' : null;
  }, HUMAN_TURN, 60000).then((h) => h.jsonValue());
}

// The touch layout on a phone: a character speaking, and the player's turn
// with a card chosen that the rule refuses (the tray says why). A clock
// half as fast as the real one leaves the talk window up long enough.
async function shootPhone(browser, base, width, height) {
  const viewport = { width, height, isMobile: true, hasTouch: true, deviceScaleFactor: 1 };
  const { page } = await openGame(browser, base, { timeDivisor: 2, viewport });
  await page.evaluate(() => document.fonts.ready);
  await waitForForm(page, 'frmTitle');
  await page.tap(START_BUTTON);
  let talk = false;
  for (;;) {
    const state = await nextScene(page);
    if (state === 'message') {
      await confirmMessage(page, { tap: true });
      continue;
    }
    if (state === 'talk') {
      if (!talk) {
        const file = path.join(out, `phone-${width}x${height}-talk.png`);
        await page.screenshot({ path: file });
        // Taken only while the window was still up.
        talk = Boolean(await page.$('[data-form="frmTalkMsg"]'));
        if (talk) console.log(file);
      }
      await until(page, () => !document.querySelector('[data-form="frmTalkMsg"]'));
      continue;
    }
    // The turn line names the player until the next turn begins, also once
    // the player's card is down.
    const waited = await nextWait(page);
    if (waited === 'message') {
      await confirmMessage(page, { tap: true });
      continue;
    }
    const seen = await look(page);
    const refused = acceptable(seen.hand, seen.lead, seen.trump).indexOf(false);
    if (talk && refused >= 0) {
      await page.tap(`#tray .tray-card:nth-child(${refused + 1})`);
      await until(page, (n) => document.querySelectorAll('#tray .tray-card')[n]?.getAttribute('aria-pressed') === 'true'
        && document.querySelector('#tray .tray-why').textContent !== '', refused);
      const file = path.join(out, `phone-${width}x${height}.png`);
      await page.screenshot({ path: file });
      console.log(file);
      await page.close();
      return;
    }
    await playTurn(page);
  }
}

const server = await serve(site);
const browser = await launch();
try {
  if (only !== '--windows') {
    for (const [width, height] of [[360, 640], [390, 844], [844, 390]]) await shootPhone(browser, server.url, width, height);
  }
  if (only !== '--phones') {
    const { page } = await openGame(browser, server.url, { viewport: VIEWPORT, init: fixClock });
    await walkTheWindows(page, async (form) => {
      const file = path.join(out, `${form}.png`);
      await (await page.$(frameOf(form))).screenshot({ path: file });
      // The talk window closes by itself: taken only while it was still up.
      if (!(await page.$(frameOf(form)))) return false;
      console.log(file);
      return true;
    });
  }
} finally {
  await browser.close();
  await server.close();
}
