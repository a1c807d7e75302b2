// axe-core (WCAG 2.0-2.2 A and AA rules) on the page in every state a player
// meets (コーチ open too), on a desktop viewport and on a phone with touch.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import path from 'node:path';
import { serve, launch, openGame, siteDir, siteBuilt, until, repoRoot } from './harness.mjs';
import { nextWait, waitForForm, confirmMessage, playTurn, HUMAN_TURN } from './game.mjs';

const { AxePuppeteer } = createRequire(path.join(repoRoot, 'web/package.json'))('@axe-core/puppeteer');
const skip = !siteBuilt() && `no page built in ${siteDir}`;
const DESKTOP = { width: 1024, height: 768 };
const PHONE = { width: 360, height: 640, isMobile: true, hasTouch: true, deviceScaleFactor: 3 };

// The states a player meets, with what brings the page to each.
async function axeStates(browser, base, viewport) {
  const found = [];
  const violations = async (page, state) => {
    const result = await new AxePuppeteer(page).withTags(['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa']).analyze();
    return result.violations.map((v) => `${state}: ${v.id} (${v.nodes.map((n) => n.target.join(' ')).join(', ')})`);
  };
  const check = async (page, state) => { found.push(...(await violations(page, state))); };
  // Real time for the splash and the talk window, which close on their own.
  const { page } = await openGame(browser, base, { timeDivisor: 1, viewport });
  await waitForForm(page, 'frmInit');
  await check(page, 'splash');
  await waitForForm(page, 'frmTitle');
  await check(page, 'title');
  await page.keyboard.press('Enter');
  await waitForForm(page, 'frmMsg');
  await check(page, 'deal message');
  await confirmMessage(page);
  let talk = false;
  let turn = false;
  while (!talk || !turn) {
    const state = await until(page, (phase) => {
      if (document.querySelector('[data-form="frmTalkMsg"]')) return 'talk';
      const text = document.querySelector('[data-form="frmMain"] [data-control="lblPhase"]')?.textContent;
      const mine = document.querySelector('[data-form="frmMain"] [data-control="lblBafuda"][data-index="3"]');
      return text === phase && mine.hidden ? 'turn' : null;
    }, HUMAN_TURN, 30000).then((h) => h.jsonValue());
    if (state === 'talk') {
      // The window closes on its own: a reading counts when it outlasted it.
      const seen = await violations(page, 'talk window').catch(() => null);
      if (seen && await page.$('[data-form="frmTalkMsg"]')) {
        found.push(...seen);
        talk = true;
      }
      await until(page, () => !document.querySelector('[data-form="frmTalkMsg"]'), undefined, 30000);
    } else {
      if (!turn) {
        await check(page, 'player\'s turn');
        // コーチ open beside the table with a hint in it.
        await page.keyboard.press('F7');
        await until(page, () => document.querySelector('#coach p')?.textContent.startsWith('おすすめは'), undefined, 30000);
        await check(page, 'コーチ');
        // Closed again: on a phone it lies over the table.
        await page.keyboard.press('Escape');
        await until(page, () => document.getElementById('coach').hidden);
      }
      turn = true;
      if (!talk) await playTurn(page);
    }
  }
  await page.close();
  // A fast clock to the end of a round.
  const fast = await openGame(browser, base, { timeDivisor: 50, viewport });
  await waitForForm(fast.page, 'frmTitle');
  await fast.page.keyboard.press('Enter');
  let messages = 0;
  for (;;) {
    const state = await nextWait(fast.page);
    if (state === 'message') {
      if (messages === 1) break;
      await confirmMessage(fast.page);
      messages += 1;
      continue;
    }
    await playTurn(fast.page);
  }
  await check(fast.page, 'end of the round');
  await fast.page.close();
  return found;
}

// One viewport per CTest entry (TREVANTA_WEB_CASE); both when run by hand.
const VIEWPORTS = { desktop: DESKTOP, phone: PHONE };
const cases = process.env.TREVANTA_WEB_CASE ? [process.env.TREVANTA_WEB_CASE] : Object.keys(VIEWPORTS);

for (const name of cases) {
  test(`axe-core finds nothing in any state, ${name}`, { skip, timeout: 280000 }, async (t) => {
    const server = await serve(siteDir);
    const browser = await launch();
    t.after(async () => { await browser.close(); await server.close(); });
    assert.deepEqual(await axeStates(browser, server.url, VIEWPORTS[name]), []);
  });
}
