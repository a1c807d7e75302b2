// On a phone-sized viewport the windows shrink as a whole, keeping their
// design proportions, a finger plays as the mouse does, and 遊び方 is
// closed as a phone's panels are.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { serve, launch, openGame, siteDir, siteBuilt, until } from './harness.mjs';
import { look, nextWait, option, waitForForm, acceptable, confirmMessage, PLAY_BUTTON, START_BUTTON } from './game.mjs';

const skip = !siteBuilt() && `no page built in ${siteDir}`;
const PHONE = { width: 360, height: 640, isMobile: true, hasTouch: true, deviceScaleFactor: 2 };

// Runs in the page: the on-screen box of a window's client area.
function box(form) {
  const r = document.querySelector(`[data-form="${form}"]`).getBoundingClientRect();
  return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
}

test('a phone: windows scaled down whole, played by touch', { skip, timeout: 120000 }, async (t) => {
  const server = await serve(siteDir);
  const browser = await launch({ touch: true });
  t.after(async () => { await browser.close(); await server.close(); });
  const { page, problems } = await openGame(browser, server.url, { timeDivisor: 100, viewport: PHONE });

  const fits = async (form, [w, h]) => {
    const b = await page.evaluate(box, form);
    assert.ok(b.left >= -0.5 && b.top >= -0.5 && b.right <= PHONE.width + 0.5 && b.bottom <= PHONE.height + 0.5,
      `${form} inside the viewport: ${JSON.stringify(b)}`);
    assert.ok(Math.abs(b.width / b.height - w / h) < 0.01, `${form} keeps its proportions: ${b.width} x ${b.height}`);
    return b;
  };

  await waitForForm(page, 'frmTitle');
  const title = await fits('frmTitle', [389, 245]);
  assert.ok(title.width < 389, 'the title window is scaled down');

  // 遊び方: 閉じる in sight with the text scrolled to its end; a tap beside
  // the panel closes it, and so does Back, each giving the focus back.
  const focusBack = () => until(page, () => document.getElementById('rules').hidden
    && document.activeElement === document.getElementById('rules-link'));
  await page.tap('#rules-link');
  await until(page, () => !document.getElementById('rules').hidden);
  const panel = await page.$eval('#rules', (el) => {
    el.scrollTop = el.scrollHeight;
    const r = el.getBoundingClientRect();
    const close = document.getElementById('rules-close').getBoundingClientRect();
    return { scrolled: el.scrollTop > 0, top: r.top, inView: close.top >= r.top && close.bottom <= r.bottom };
  });
  assert.ok(panel.scrolled && panel.inView, `閉じる in sight at the end of the text: ${JSON.stringify(panel)}`);
  await page.touchscreen.tap(PHONE.width / 2, panel.top / 2);
  await focusBack();
  await page.tap('#rules-link');
  await until(page, () => !document.getElementById('rules').hidden);
  await page.goBack();
  await focusBack();
  await page.tap(START_BUTTON);
  await waitForForm(page, 'frmMain');
  await fits('frmMain', [545, 526]);

  await waitForForm(page, 'frmMsg');
  await fits('frmMsg', [416, 206]);
  await confirmMessage(page, { tap: true });

  // The player's first card, by touch.
  for (;;) {
    const state = await nextWait(page);
    if (state === 'message') {
      await confirmMessage(page, { tap: true });
      continue;
    }
    assert.equal(state, 'turn');
    break;
  }
  const before = await look(page);
  const choice = acceptable(before.hand, before.lead, before.trump).indexOf(true);
  await page.tap(option(choice));
  await until(page, (i) => document.querySelectorAll('[data-form="frmMain"] [role="option"]')[i]
    ?.getAttribute('aria-selected') === 'true', choice);
  assert.ok((await look(page)).playEnabled, 'the play button lights for a card the rule accepts');
  await page.tap(PLAY_BUTTON);
  await until(page, (n) => document.querySelectorAll('[data-form="frmMain"] [role="option"]').length < n,
    before.hand.length);
  assert.deepEqual(await problems(), []);
});
