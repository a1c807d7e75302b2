// With a finger as the pointer the page lays the game out for touch: the
// table across the screen, the hand as a tray of large cards beside it,
// every target large enough, and no page scroll.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { serve, launch, openGame, siteDir, siteBuilt, until } from './harness.mjs';
import { look, nextWait, waitForForm, acceptable, confirmMessage, START_BUTTON } from './game.mjs';

const skip = !siteBuilt() && `no page built in ${siteDir}`;
const phone = (width, height) => ({ width, height, isMobile: true, hasTouch: true, deviceScaleFactor: 3 });
const TRAY_CARD = '#tray .tray-card';
const TRAY_PLAY = '#tray .tray-play';

// Runs in the page (before it starts): the talk lines' drawn text size, taken
// as each talk window appears (they close on their own).
function recordTalkSizes() {
  window.talkSizes = [];
  new MutationObserver(() => {
    const text = document.querySelector('[data-form="frmTalkMsg"] [data-control="lblMsg"]');
    if (!text || text.dataset.measured) return;
    text.dataset.measured = 'yes';
    const scale = text.getBoundingClientRect().width / text.offsetWidth;
    window.talkSizes.push(parseFloat(getComputedStyle(text).fontSize) * scale);
  }).observe(document, { childList: true, subtree: true });
}

// Runs in the page: the sizes a finger and an eye meet, in CSS pixels as drawn.
function measureTargets() {
  const drawn = (el) => {
    const r = el.getBoundingClientRect();
    return { width: r.width, height: r.height, left: r.left, top: r.top, right: r.right, bottom: r.bottom };
  };
  const textSize = (el) => parseFloat(getComputedStyle(el).fontSize) * (el.getBoundingClientRect().height / el.offsetHeight);
  const all = (sel) => [...document.querySelectorAll(sel)];
  const table = document.querySelector('.win[data-window="frmMain"]');
  return {
    viewport: [window.innerWidth, window.innerHeight],
    scroll: [document.scrollingElement.scrollWidth, document.scrollingElement.scrollHeight],
    table: table ? drawn(table) : null,
    tray: drawn(document.getElementById('tray')),
    cards: all('#tray .tray-card').map((el) => ({ ...drawn(el), text: el.textContent, font: textSize(el) })),
    play: (() => { const el = document.querySelector('#tray .tray-play'); return { ...drawn(el), font: textSize(el) }; })(),
    closeBoxes: all('.win-close').map(drawn),
    buttons: all('.win .button, #rules-link').map((el) => ({ name: el.textContent, ...drawn(el) })),
    message: (() => {
      const el = document.querySelector('[data-form="frmMsg"] [data-control="lblMsg"]');
      return el ? textSize(el) : null;
    })(),
  };
}

const overlaps = (a, b) => a.left < b.right - 0.5 && b.left < a.right - 0.5 && a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5;

function checkTargets(m, label) {
  const problems = [];
  const [vw, vh] = m.viewport;
  for (const c of m.table ? m.cards : []) {
    if (c.width < 44 || c.height < 44) problems.push(`${label}: tray card ${c.text} is ${c.width} x ${c.height}`);
    if (c.font < 16) problems.push(`${label}: tray card text ${c.font}px`);
  }
  if (m.table && (m.play.height < 44 || m.play.font < 16)) problems.push(`${label}: tray play button ${m.play.height} high, text ${m.play.font}px`);
  for (const t of [...m.closeBoxes, ...m.buttons]) {
    if (t.width < 24 || t.height < 24) problems.push(`${label}: ${t.name || 'close box'} is ${t.width} x ${t.height}`);
  }
  if (m.message !== null && m.message < 16) problems.push(`${label}: message text ${m.message}px`);
  if (m.scroll[0] > vw || m.scroll[1] > vh) problems.push(`${label}: the page scrolls (${m.scroll})`);
  if (m.table) {
    const fills = vh >= vw ? Math.abs(m.table.width - vw) <= 1 : Math.abs(m.table.height - vh) <= 1;
    if (!fills) problems.push(`${label}: the table is ${m.table.width} x ${m.table.height} on ${vw} x ${vh}`);
    if (overlaps(m.table, m.tray)) problems.push(`${label}: the tray covers the table`);
    if (m.tray.right > vw + 0.5 || m.tray.bottom > vh + 0.5) problems.push(`${label}: the tray leaves the screen`);
    for (const c of m.cards) {
      if (c.bottom > vh + 0.5 || c.right > vw + 0.5) problems.push(`${label}: card ${c.text} off the screen`);
    }
  }
  return problems;
}

// Waits until the game waits for the player's card, confirming messages by tap.
async function toTurn(page) {
  for (;;) {
    const state = await nextWait(page);
    if (state === 'turn') return;
    assert.equal(state, 'message');
    await confirmMessage(page, { tap: true });
  }
}

test('three phone screens: every target and text large enough, the table across the screen', { skip, timeout: 240000 }, async (t) => {
  const server = await serve(siteDir);
  const browser = await launch();
  t.after(async () => { await browser.close(); await server.close(); });
  const problems = [];
  for (const [width, height] of [[360, 640], [390, 844], [844, 390]]) {
    const label = `${width}x${height}`;
    const { page, seen } = await openGame(browser, server.url, { timeDivisor: 10, viewport: phone(width, height) });
    await page.evaluateOnNewDocument(recordTalkSizes);
    await page.reload({ waitUntil: 'load' });
    await waitForForm(page, 'frmTitle');
    problems.push(...checkTargets(await page.evaluate(measureTargets), `${label} title`));
    await page.tap(START_BUTTON);
    await waitForForm(page, 'frmMsg');
    problems.push(...checkTargets(await page.evaluate(measureTargets), `${label} message`));
    await confirmMessage(page, { tap: true });
    await toTurn(page);
    const m = await page.evaluate(measureTargets);
    problems.push(...checkTargets(m, `${label} turn`));
    assert.deepEqual(m.cards.map((c) => c.text), (await look(page)).hand, `${label}: the tray shows the hand in order`);
    const talk = await page.evaluate(() => window.talkSizes);
    if (talk.some((size) => size < 16)) problems.push(`${label}: talk lines drawn at ${talk}`);
    // Turned mid-match: laid out again at once.
    await page.setViewport(phone(height, width));
    await until(page, ([w, h]) => {
      const r = document.querySelector('.win[data-window="frmMain"]').getBoundingClientRect();
      return h >= w ? Math.abs(r.width - w) <= 1 : Math.abs(r.height - h) <= 1;
    }, [height, width]);
    problems.push(...checkTargets(await page.evaluate(measureTargets), `${label} turned`));
    assert.deepEqual([...seen.errors, ...seen.failed], []);
    await page.close();
  }
  assert.deepEqual(problems, []);
});

test('a whole round by taps alone on 360x640, through the tray', { skip, timeout: 240000 }, async (t) => {
  const server = await serve(siteDir);
  const browser = await launch();
  t.after(async () => { await browser.close(); await server.close(); });
  const { page, seen } = await openGame(browser, server.url, { timeDivisor: 50, viewport: phone(360, 640) });
  await waitForForm(page, 'frmTitle');
  await page.tap(START_BUTTON);
  const problems = [];
  let plays = 0;
  let messages = 0;
  // The deal, 13 turns, then the round's result and the score.
  while (messages < 3) {
    const state = await nextWait(page);
    if (state === 'message') {
      await confirmMessage(page, { tap: true });
      messages += 1;
      continue;
    }
    assert.equal(state, 'turn');
    const before = await look(page);
    const ok = acceptable(before.hand, before.lead, before.trump);
    // A refused card first (when there is one), then an accepted one.
    for (const i of [ok.indexOf(false), ok.indexOf(true)].filter((k) => k >= 0)) {
      await page.tap(`${TRAY_CARD}:nth-child(${i + 1})`);
      await until(page, (n) => document.querySelectorAll('#tray .tray-card')[n]?.getAttribute('aria-pressed') === 'true'
        && document.querySelectorAll('[data-form="frmMain"] [role="option"]')[n]?.getAttribute('aria-selected') === 'true', i);
      const now = await look(page);
      const trayLit = await page.$eval(TRAY_PLAY, (el) => el.getAttribute('aria-disabled') !== 'true');
      if (now.playEnabled !== ok[i] || trayLit !== ok[i]) {
        problems.push(`${before.hand[i]}: table button ${now.playEnabled}, tray button ${trayLit}, rule ${ok[i]}`);
      }
    }
    await page.tap(TRAY_PLAY);
    await until(page, (n) => document.querySelectorAll('#tray .tray-card').length < n, before.hand.length);
    plays += 1;
  }
  assert.equal(plays, 13);
  assert.deepEqual(problems, []);
  assert.deepEqual([...seen.errors, ...seen.console, ...seen.failed], []);
});
