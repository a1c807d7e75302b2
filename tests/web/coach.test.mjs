// コーチ on the page, in the engine under test: its keys work as the table's
// reading keys do; F7 at the player's turn chooses an allowed card in 手札
// as a click would (the play button lights, nothing is played) and says why
// once; off the turn it says so; F8 and F9 say the last trick and the cards
// gone; each answer shows under its heading in the panel, which opens
// without taking the focus and closes with Escape; after a round F10 looks
// back. A hint that comes after its turn has ended is dropped. On a phone
// the tray's button asks for the hint.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { serve, launch, openGame, repoRoot, siteDir, siteBuilt, until, engine } from './harness.mjs';
import {
  look, nextWait, waitForForm, acceptable, confirmMessage, playTurn, playRound, recordAnnouncements, ask,
  START_BUTTON,
} from './game.mjs';

const skip = !siteBuilt() && `no page built in ${siteDir}`;
const words = JSON.parse(fs.readFileSync(path.join(repoRoot, 'design/coach.json'), 'utf8'));
const closeCaption = JSON.parse(fs.readFileSync(path.join(repoRoot, 'design/rules.json'), 'utf8')).close;
const KEYS = { hint: 'F7', lastTrick: 'F8', goneCards: 'F9', lookBack: 'F10' };
const AREAS = ['hint', 'lastTrick', 'goneCards', 'lookBack'];
const NOT_YOUR_TURN = 'あなたのターンではありません。';
// An answer of the coach's worker: its first start compiles its module,
// which a loaded machine can make slow.
const SEARCH_WAIT = 60000;

// Runs in the page: the panel as shown, each heading with its text.
function coachPanel() {
  const panel = document.getElementById('coach');
  return {
    open: !panel.hidden,
    title: document.getElementById('coach-title').textContent,
    close: document.getElementById('coach-close').textContent,
    areas: [...panel.querySelectorAll('section')].map((s) => [s.querySelector('h3').textContent,
      s.querySelector('p').textContent]),
    focusInPanel: panel.contains(document.activeElement),
  };
}

const areaText = async (page, name) => (await page.evaluate(coachPanel)).areas[AREAS.indexOf(name)][1];
const countSaid = (page, text) => page.evaluate((t) => window.answers.filter((a) => a === t).length, text);

test(`the coach's keys and panel, in ${engine}`, { skip, timeout: 280000 }, async (t) => {
  const server = await serve(siteDir);
  const browser = await launch();
  t.after(async () => { await browser.close(); await server.close(); });
  const { page, problems } = await openGame(browser, server.url, { timeDivisor: 50, init: recordAnnouncements });
  await waitForForm(page, 'frmTitle');
  await page.click(START_BUTTON);
  await waitForForm(page, 'frmMsg');

  // In the deal's message, off the turn, before any trick or round is over;
  // the panel opens beside it and leaves the focus on 確認.
  const before = [
    [KEYS.hint, NOT_YOUR_TURN],
    [KEYS.lastTrick, 'まだ終わったトリックはありません。'],
    [KEYS.lookBack, words.noRoundYet],
  ];
  for (const [key, text] of before) assert.equal(await ask(page, key), text, key);
  const shown = await page.evaluate(coachPanel);
  assert.deepEqual({ ...shown, areas: shown.areas.map(([h]) => h) }, {
    open: true, title: words.title, close: closeCaption, areas: words.headings, focusInPanel: false,
  });
  assert.equal(await page.evaluate(() => document.activeElement.textContent), '確認');
  await confirmMessage(page);

  // F7 at the turn: an allowed card chosen and the button lit, nothing
  // played, the reason said once and shown; the focus stays in 手札.
  assert.equal(await nextWait(page), 'turn');
  const turn = await look(page);
  const hint = await ask(page, KEYS.hint, SEARCH_WAIT);
  await until(page, () => document.querySelector('[data-form="frmMain"] [data-control="lstTefuda"] [aria-selected="true"]'));
  const chosen = await look(page);
  const allowed = acceptable(turn.hand, turn.lead, turn.trump);
  assert.ok(chosen.selected >= 0 && allowed[chosen.selected], `${chosen.hand[chosen.selected]} in ${turn.hand.join(' ')}`);
  assert.ok(hint.startsWith(`おすすめは『${chosen.hand[chosen.selected]}』`), hint);
  assert.deepEqual([chosen.playEnabled, chosen.hand, chosen.table], [true, turn.hand, turn.table]);
  assert.equal(await countSaid(page, hint), 1);
  assert.equal(await areaText(page, 'hint'), hint);
  assert.equal(await page.evaluate(() => document.activeElement.dataset.control), 'lstTefuda');

  // Played on to the second trick: F8 says the first, F9 the cards gone,
  // each as the panel shows it.
  await page.click('[data-form="frmMain"] [data-control="cmdOutput"]');
  let state;
  while ((state = await nextWait(page)) === 'message') await confirmMessage(page);
  assert.equal(state, 'turn');
  for (const [name, key] of [['lastTrick', KEYS.lastTrick], ['goneCards', KEYS.goneCards]]) {
    const said = await ask(page, key);
    assert.equal(said, await areaText(page, name), key);
    assert.match(said, name === 'lastTrick' ? /あなた/ : /火|地|風|水/);
  }
  // The panel stands clear of the table where the page leaves it room on a
  // side, and shows the cards gone a line a suit.
  const placed = await page.evaluate(() => {
    const table = document.querySelector('[data-window="frmMain"]').getBoundingClientRect();
    const panel = document.getElementById('coach').getBoundingClientRect();
    return {
      room: Math.max(table.left, window.innerWidth - table.right),
      clear: panel.width > 0 && (panel.right <= table.left || panel.left >= table.right || panel.top >= table.bottom),
      lines: (() => {
        const gone = document.querySelectorAll('#coach p')[2];
        return getComputedStyle(gone).whiteSpace === 'pre-line' ? gone.textContent.split('\n').length : 1;
      })(),
    };
  });
  if (placed.room >= 236) assert.ok(placed.clear, JSON.stringify(placed)); // the narrowest panel and its gaps
  assert.equal(placed.lines, 4);

  // Escape closes the panel, the focus where it was.
  await page.keyboard.press('Escape');
  await until(page, () => document.getElementById('coach').hidden);
  assert.equal(await page.evaluate(() => document.activeElement.dataset.control), 'lstTefuda');

  // The rest of the round, then its look back, in the round's result.
  assert.deepEqual((await playTurn(page)).problems, []);
  const round = await playRound(page);
  assert.deepEqual([round.problems, round.end], [[], 'message']);
  const lookBack = await ask(page, KEYS.lookBack, SEARCH_WAIT);
  await until(page, () => document.querySelectorAll('#coach p')[3].textContent !== '…', undefined, SEARCH_WAIT);
  const after = await page.evaluate(() => window.answers[window.answers.length - 1]);
  assert.ok(after.length > 0 && after !== words.noRoundYet, `${lookBack} / ${after}`);
  assert.equal(await areaText(page, 'lookBack'), after);
  assert.deepEqual(await problems(), []);
});

// Keeps the coach worker's answers back until the test lets them through,
// so that an answer can be made to come after its turn has ended. (Other
// workers of the page, such as Firefox's sound, go on as they are.)
function holdCoachAnswers() {
  const Real = window.Worker;
  window.heldAnswers = [];
  window.releaseAnswers = () => {
    for (const deliver of window.heldAnswers.splice(0)) deliver();
  };
  window.Worker = class extends Real {
    constructor(url, ...rest) {
      super(url, ...rest);
      this.coach = String(url).includes('coach-worker');
    }
    set onmessage(handler) {
      super.onmessage = this.coach ? (event) => window.heldAnswers.push(() => handler.call(this, event)) : handler;
    }
    get onmessage() { return super.onmessage; }
  };
}

test(`a hint that comes after its turn is dropped, in ${engine}`, { skip, timeout: 120000 }, async (t) => {
  const server = await serve(siteDir);
  const browser = await launch();
  t.after(async () => { await browser.close(); await server.close(); });
  const { page, problems } = await openGame(browser, server.url, { timeDivisor: 50, init: recordAnnouncements });
  // The worker starts with the first question: in place before any.
  await page.evaluate(holdCoachAnswers);
  await waitForForm(page, 'frmTitle');
  await page.click(START_BUTTON);
  let state;
  while ((state = await nextWait(page)) === 'message') await confirmMessage(page);
  assert.equal(state, 'turn');

  // F7, and the card played before the answer is let through.
  await page.keyboard.press('F7');
  await until(page, () => window.heldAnswers.length === 1, undefined, SEARCH_WAIT, 50);
  const played = await playTurn(page);
  assert.deepEqual(played.problems, []);
  const chosen = (await look(page)).selected;
  await page.evaluate(() => window.releaseAnswers());
  const after = await page.evaluate(() => ({
    said: [...window.answers, ...window.said].filter((text) => text.startsWith('おすすめは')),
    hint: document.querySelectorAll('#coach p')[0]?.textContent ?? '',
  }));
  assert.deepEqual(after, { said: [], hint: '' });
  assert.equal((await look(page)).selected, chosen, 'the late hint chose nothing in 手札');
  assert.deepEqual(await problems(), []);
});

const phone = { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 3 };
test(`the tray's hint button on a phone, in ${engine}`, { skip: skip || (engine === 'webkit' && 'no finger in WebKit'), timeout: 120000 }, async (t) => {
  const server = await serve(siteDir);
  const browser = await launch({ touch: true });
  t.after(async () => { await browser.close(); await server.close(); });
  const { page, problems } = await openGame(browser, server.url, { timeDivisor: 50, viewport: phone, init: recordAnnouncements });
  await waitForForm(page, 'frmTitle');
  await page.tap(START_BUTTON);
  let state;
  while ((state = await nextWait(page)) === 'message') await confirmMessage(page, { tap: true });
  assert.equal(state, 'turn');
  const button = await page.$('#tray .tray-coach');
  assert.equal(await button?.evaluate((el) => el.textContent), words.headings[0]);
  await page.tap('#tray .tray-coach');
  await until(page, () => !document.getElementById('coach').hidden
    && document.querySelector('#tray .tray-card[aria-pressed="true"]')
    && document.querySelector('#tray .tray-play:not([aria-disabled])'), undefined, SEARCH_WAIT);
  await until(page, () => document.querySelectorAll('#coach p')[0].textContent.startsWith('おすすめは'), undefined, SEARCH_WAIT);
  const chosen = await look(page);
  assert.ok(chosen.playEnabled && chosen.selected >= 0);
  await page.tap('#coach-close');
  await until(page, () => document.getElementById('coach').hidden);
  assert.deepEqual(await problems(), []);
});
