// With a finger as the pointer the page lays the game out for touch: the
// table across the screen, beside it the tray, the player's own panel with
// the hand as large cards, every target large enough, every window above
// the tray, and no page scroll.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { serve, launch, openGame, siteDir, siteBuilt, until } from './harness.mjs';
import {
  look, nextWait, waitForForm, acceptable, confirmMessage, focusRing, ringProblems, START_BUTTON, HUMAN_TURN,
} from './game.mjs';

const skip = !siteBuilt() && `no page built in ${siteDir}`;
const phone = (width, height) => ({ width, height, isMobile: true, hasTouch: true, deviceScaleFactor: 3 });
const TRAY_CARD = '#tray .tray-card';
const TRAY_PLAY = '#tray .tray-play';

// Runs in the page: whether the window is what is drawn at its centre.
// What takes no input under a modal window (inert) is passed over by the
// hit test, but drawn all the same: it counts here.
function onTop(form) {
  const win = document.querySelector(`.win[data-window="${form}"]`);
  const r = win.getBoundingClientRect();
  const inert = [...document.querySelectorAll('[inert]')];
  for (const el of inert) el.inert = false;
  const top = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
  for (const el of inert) el.inert = true;
  return win.contains(top);
}

// Runs in the page (before it starts): each talk window as it appears (they
// close on their own): its line's drawn text size, the screen it showed on
// and whether it lay on top there.
function recordTalks(onTop) {
  window.talks = [];
  new MutationObserver(() => {
    const text = document.querySelector('[data-form="frmTalkMsg"] [data-control="lblMsg"]');
    if (!text || text.dataset.measured) return;
    text.dataset.measured = 'yes';
    const scale = text.getBoundingClientRect().width / text.offsetWidth;
    window.talks.push({
      size: parseFloat(getComputedStyle(text).fontSize) * scale,
      viewport: [innerWidth, innerHeight],
      onTop: onTop('frmTalkMsg'),
    });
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
    // The table's own button keeps its design; the tray has the large one.
    fingerButtons: all('.win:not([data-window="frmMain"]) .button').map((el) => ({ name: el.textContent, ...drawn(el) })),
    link: drawn(document.getElementById('rules-link')),
    // Each window's buttons beside its labels, as drawn.
    windows: all('.win:not([data-window="frmMain"])').map((win) => ({
      buttons: [...win.querySelectorAll('.button')].map((el) => ({ name: el.textContent, ...drawn(el) })),
      labels: [...win.querySelectorAll('.label')].map((el) => ({ name: el.textContent, ...drawn(el) })),
    })),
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
  for (const t of [...m.closeBoxes, ...m.fingerButtons]) {
    if (t.height < 44) problems.push(`${label}: ${t.name || 'close box'} only ${t.height} high`);
  }
  for (const w of m.windows) {
    for (const b of w.buttons) {
      for (const l of w.labels.filter((x) => overlaps(b, x))) problems.push(`${label}: ${b.name} touches ${l.name}`);
    }
  }
  if (m.message !== null && m.message < 16) problems.push(`${label}: message text ${m.message}px`);
  if (m.scroll[0] > vw || m.scroll[1] > vh) problems.push(`${label}: the page scrolls (${m.scroll})`);
  if (m.table) {
    // Across the screen, or as large as the tray leaves room for.
    const fills = vh >= vw
      ? Math.abs(m.table.width - vw) <= 1 || Math.abs(m.table.bottom - m.tray.top) <= 1
      : Math.abs(m.table.height - vh) <= 1 || Math.abs(m.table.right - m.tray.left) <= 1;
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

// Plays the first card the rule accepts through the tray.
async function playFromTray(page) {
  const { hand, lead, trump } = await look(page);
  await page.tap(`${TRAY_CARD}:nth-child(${acceptable(hand, lead, trump).indexOf(true) + 1})`);
  await until(page, () => document.querySelector('#tray .tray-play').getAttribute('aria-disabled') !== 'true');
  await page.tap(TRAY_PLAY);
  await until(page, (n) => document.querySelectorAll('#tray .tray-card').length < n, hand.length);
}

// Runs in the page: the tray's panel, piece by piece with its drawn text
// size, beside the texts of the table's controls it shows; and each card's
// looks apart from its colours.
function readTray() {
  const control = (name, index) => document.querySelector(
    `[data-form="frmMain"] [data-control="${name}"]${index === undefined ? '' : `[data-index="${index}"]`}`);
  const shown = [['lblPhase'], ['lblLabel', 0], ['lblMark', 0], ['lblLabel', 1], ['lblMark', 1],
    ['lblLabel', 3], ['lblTeamData', 0], ['lblLabel', 4], ['lblTeamData', 1]];
  const pieces = [...document.querySelectorAll('#tray .tray-panel *')].filter((el) => el.childElementCount === 0);
  const looks = (el) => {
    const c = getComputedStyle(el);
    return [c.borderTopStyle, c.borderTopWidth, c.transform, c.backgroundImage].join(' ');
  };
  return {
    table: shown.map(([name, index]) => control(name, index).textContent),
    panel: pieces.map((el) => el.textContent),
    sizes: pieces.map((el) => parseFloat(getComputedStyle(el).fontSize)),
    cards: [...document.querySelectorAll('#tray .tray-card')].map(looks),
  };
}

// Runs in the page: the sizes of what a turn of the phone must leave alone.
function keptSizes() {
  const size = (el) => { const r = el.getBoundingClientRect(); return [r.width, r.height]; };
  return { link: size(document.getElementById('rules-link')), tray: size(document.getElementById('tray')) };
}

// Turns the phone and waits until the tray lies along the new screen.
async function turn(page, [width, height]) {
  await page.setViewport(phone(width, height));
  await until(page, () => {
    const r = document.getElementById('tray').getBoundingClientRect();
    return innerHeight >= innerWidth ? Math.abs(r.width - innerWidth) <= 1 && Math.abs(r.bottom - innerHeight) <= 1
      : Math.abs(r.height - innerHeight) <= 1 && Math.abs(r.right - innerWidth) <= 1;
  });
}

test('three phone screens: every target and text large enough, the tray as the player\'s panel, windows on top, turned three times', { skip, timeout: 240000 }, async (t) => {
  const server = await serve(siteDir);
  const browser = await launch();
  t.after(async () => { await browser.close(); await server.close(); });
  const problems = [];
  for (const [width, height] of [[360, 640], [390, 844], [844, 390]]) {
    const label = `${width}x${height}`;
    const { page, seen } = await openGame(browser, server.url, { timeDivisor: 10, viewport: phone(width, height) });
    await page.evaluateOnNewDocument(`(${recordTalks})(${onTop})`);
    await page.reload({ waitUntil: 'load' });
    await waitForForm(page, 'frmTitle');
    problems.push(...checkTargets(await page.evaluate(measureTargets), `${label} title`));
    // The window is scaled down; the ring on its first button is not.
    problems.push(...ringProblems(await page.evaluate(focusRing)).map((p) => `${label} title: ${p}`));
    await page.tap(START_BUTTON);
    await waitForForm(page, 'frmMsg');
    problems.push(...checkTargets(await page.evaluate(measureTargets), `${label} message`));
    assert.ok(await page.evaluate(onTop, 'frmMsg'), `${label}: the message lies on top`);
    await confirmMessage(page, { tap: true });

    // A turn at which the rule refuses a card.
    let ok;
    for (;;) {
      await toTurn(page);
      const { hand, lead, trump } = await look(page);
      ok = acceptable(hand, lead, trump);
      if (ok.includes(false)) break;
      await playFromTray(page);
    }
    const m = await page.evaluate(measureTargets);
    problems.push(...checkTargets(m, `${label} turn`));
    assert.deepEqual(m.cards.map((c) => c.text), (await look(page)).hand, `${label}: the tray shows the hand in order`);
    const mine = await page.evaluate(readTray);
    assert.deepEqual(mine.panel, mine.table, `${label}: the panel shows the table's values`);
    if (mine.sizes.some((size) => size < 16)) problems.push(`${label}: panel text at ${mine.sizes}`);
    // Allowed and refused cards apart by more than colour, each kind alike.
    const allowed = new Set(mine.cards.filter((_, i) => ok[i]));
    const refused = new Set(mine.cards.filter((_, i) => !ok[i]));
    assert.ok(allowed.size === 1 && refused.size === 1 && !allowed.has([...refused][0]),
      `${label}: cards by the rule ${ok} look ${mine.cards.join(' | ')}`);
    // A refused card chosen says why, as the table's play button does.
    await page.tap(`${TRAY_CARD}:nth-child(${ok.indexOf(false) + 1})`);
    await until(page, (n) => document.querySelectorAll('#tray .tray-card')[n]?.getAttribute('aria-pressed') === 'true', ok.indexOf(false));
    const why = await page.evaluate(() => [document.querySelector('#tray .tray-why'), document.getElementById('play-why')]
      .map((el) => [el.textContent, parseFloat(getComputedStyle(el).fontSize)]));
    assert.ok(why[0][0] && why[0][0] === why[1][0] && why[0][1] >= 16, `${label}: the tray says why: ${why}`);

    // Turned three times mid-match: laid out again each time, at the same sizes.
    const start = await page.evaluate(keptSizes);
    await turn(page, [height, width]);
    problems.push(...checkTargets(await page.evaluate(measureTargets), `${label} turned`));
    const turned = await page.evaluate(keptSizes);
    await turn(page, [width, height]);
    assert.deepEqual(await page.evaluate(keptSizes), start, `${label}: turned back`);
    await turn(page, [height, width]);
    assert.deepEqual(await page.evaluate(keptSizes), turned, `${label}: turned a third time`);
    assert.ok(turned.link[0] > turned.link[1], `${label}: 遊び方 on one line: ${turned.link}`);

    // Out of the player's turn the tray is at rest; a character's line lies
    // on top on the turned screen too.
    await playFromTray(page);
    const rest = await page.evaluate((phase) => {
      const cards = [...document.querySelectorAll('#tray .tray-card')].map((el) => [getComputedStyle(el).borderTopStyle, getComputedStyle(el).transform].join());
      const shown = document.querySelector('[data-form="frmMain"] [data-control="lblPhase"]').textContent;
      return shown === phase ? null : new Set(cards).size <= 1;
    }, HUMAN_TURN);
    assert.notEqual(rest, false, `${label}: the tray at rest out of the player's turn`);
    for (;;) {
      const state = await until(page, ([w, phase]) => {
        if (window.talks.some((talk) => talk.viewport[0] === w)) return 'talk';
        if (document.querySelector('[data-form="frmMsg"]')) return 'message';
        const main = document.querySelector('[data-form="frmMain"]');
        const mineDown = main.querySelector('[data-control="lblBafuda"][data-index="3"]');
        return main.querySelector('[data-control="lblPhase"]').textContent === phase && mineDown.hidden ? 'turn' : null;
      }, [height, HUMAN_TURN], 30000).then((h) => h.jsonValue());
      if (state === 'talk') break;
      if (state === 'message') await confirmMessage(page, { tap: true });
      else await playFromTray(page);
    }
    const talks = await page.evaluate(() => window.talks);
    if (talks.some((talk) => talk.size < 16)) problems.push(`${label}: talk lines drawn at ${talks.map((x) => x.size)}`);
    if (!talks.every((talk) => talk.onTop)) problems.push(`${label}: a talk window under something: ${JSON.stringify(talks)}`);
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
