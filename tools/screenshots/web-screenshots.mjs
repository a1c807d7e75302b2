// Takes a PNG of each of the page's five windows in headless Chromium, at
// the real clock, and saves them in docs/screenshots/web/.
//
//   node tools/screenshots/web-screenshots.mjs [site folder] [output folder]
//
// The site is build/web/site by default (cmake --build --preset web).
import fs from 'node:fs';
import path from 'node:path';
import { serve, launch, openGame, repoRoot, until } from '../../tests/web/harness.mjs';
import { waitForForm, playTurn, HUMAN_TURN, confirmMessage } from '../../tests/web/game.mjs';

const site = path.resolve(process.argv[2] || path.join(repoRoot, 'build/web/site'));
const out = path.resolve(process.argv[3] || path.join(repoRoot, 'docs/screenshots/web'));
fs.mkdirSync(out, { recursive: true });

const server = await serve(site);
const browser = await launch();
try {
  const { page } = await openGame(browser, server.url, { timeDivisor: 1, viewport: { width: 800, height: 640 } });
  await page.evaluate(() => document.fonts.ready);
  const shoot = async (form) => {
    const frame = await page.$(`.win:has([data-form="${form}"])`) || await page.$(`[data-form="${form}"]`);
    await frame.screenshot({ path: path.join(out, `${form}.png`) });
    console.log(path.join(out, `${form}.png`));
  };

  await waitForForm(page, 'frmInit');
  await shoot('frmInit');
  await waitForForm(page, 'frmTitle');
  await shoot('frmTitle');
  await page.keyboard.press('Enter');
  await waitForForm(page, 'frmMsg');
  await shoot('frmMsg');
  await confirmMessage(page);

  // The table mid-trick on the player's turn, and a character speaking.
  let table = false;
  let talk = false;
  while (!table || !talk) {
    const state = await until(page, (turn) => {
      if (document.querySelector('[data-form="frmTalkMsg"]')) return 'talk';
      if (document.querySelector('[data-form="frmMsg"]')) return 'message';
      const phase = document.querySelector('[data-form="frmMain"] [data-control="lblPhase"]');
      return phase && phase.textContent === turn ? 'turn' : null;
    }, HUMAN_TURN, 60000).then((h) => h.jsonValue());
    if (state === 'talk') {
      if (!talk) await shoot('frmTalkMsg');
      talk = true;
      await until(page, () => !document.querySelector('[data-form="frmTalkMsg"]'));
    } else if (state === 'message') {
      await confirmMessage(page);
    } else {
      const cardsOnTable = await page.$$eval('[data-form="frmMain"] [data-control="lblBafuda"]',
        (els) => els.filter((el) => el.getClientRects().length && getComputedStyle(el).visibility !== 'hidden').length);
      if (!table && cardsOnTable > 0) {
        await shoot('frmMain');
        table = true;
      }
      await playTurn(page);
    }
  }
} finally {
  await browser.close();
  await server.close();
}
