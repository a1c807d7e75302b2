// Reading the game's windows in the page and playing it as a person would:
// real mouse clicks and key presses through Chromium's input pipeline.
import { until } from './harness.mjs';

export const HUMAN_TURN = 'あなたのターン';
export const SUITS = ['火', '地', '風', '水'];

// Runs in the page: a snapshot of what a player sees.
function snapshot() {
  const q = (sel) => document.querySelector(sel);
  const shown = (el) => !!el && el.getClientRects().length > 0
    && getComputedStyle(el).visibility !== 'hidden';
  const forms = [...document.querySelectorAll('[data-form]')].map((el) => el.dataset.form);
  const main = q('[data-form="frmMain"]');
  const ctl = (name, index) => main && main.querySelector(
    `[data-control="${name}"]${index === undefined ? '' : `[data-index="${index}"]`}`);
  const text = (el) => (el ? el.textContent : null);
  const list = ctl('lstTefuda');
  const options = list ? [...list.querySelectorAll('[role="option"]')] : [];
  const button = ctl('cmdOutput');
  return {
    forms,
    ended: shown(q('#ended')),
    alreadyOpen: shown(q('#already-open')),
    phase: text(ctl('lblPhase')),
    lead: text(ctl('lblMark', 0)),
    trump: text(ctl('lblMark', 1)),
    tricks: text(ctl('lblTeamData', 0)),
    points: text(ctl('lblTeamData', 1)),
    hand: options.map((o) => o.textContent),
    selected: options.findIndex((o) => o.getAttribute('aria-selected') === 'true'),
    playEnabled: !!button && !button.disabled && button.getAttribute('aria-disabled') !== 'true',
    table: [0, 1, 2, 3].map((i) => (shown(ctl('lblBafuda', i)) ? text(ctl('lblBafuda', i)) : null)),
  };
}

export function look(page) {
  return page.evaluate(snapshot);
}

export const suitOf = (card) => SUITS.indexOf(card[0]);

// Runs in the page before it starts: every line the live region receives,
// every answer of the reading keys, where the focus is as a talk window
// comes and goes, and any change of the play button's reason while it has
// the focus.
export function recordAnnouncements() {
  window.said = [];
  window.answers = [];
  window.talkFocus = [];
  window.whyOnFocus = [];
  const focused = () => document.activeElement?.dataset?.control || document.activeElement?.tagName;
  new MutationObserver((changes) => {
    for (const change of changes) {
      if (change.target.id === 'play-why' && focused() === 'cmdOutput') window.whyOnFocus.push(change.target.textContent);
      for (const node of change.addedNodes) {
        if (node.parentElement?.parentElement?.id === 'announcer') window.said.push(node.textContent);
        if (node.parentElement?.id === 'table-reading') window.answers.push(node.textContent);
        if (node.dataset?.window === 'frmTalkMsg') window.talkFocus.push(['shown', focused()]);
      }
      for (const node of change.removedNodes) {
        if (node.dataset?.window === 'frmTalkMsg') window.talkFocus.push(['gone', focused()]);
      }
    }
  }).observe(document, { childList: true, subtree: true });
}

// The live log of a round, `said` as recordAnnouncements kept it, against
// what the game tells, trick by trick, in order and once each: a
// character's line and then its card with its name, the player's turn and
// then the player's card with "あなた" (the one confirmation of the play),
// the winner with who leads next (unless the player does, or the round is
// over), the counts (but for the round's last trick, whose counts its
// result's message says). Lines told in one go share an addition, joined by
// "。". `names` are the seats' names, in seat order, the player's last.
// Returns the tricks told, the player's cards as confirmed and what was out
// of place.
export function checkTold(said, names) {
  const told = said.flatMap((p) => p.split('。'));
  const anyone = names.join('|');
  const play = new RegExp(`^(${anyone}) ([${SUITS.join('')}](?:[１-９]|1[0-3]))$`);
  const line = /^「[^「」]+」$/;
  const winner = new RegExp(`^(${anyone})の勝ち(?:、次は(${anyone}))?$`);
  const counts = /^Red (\d+) - (\d+) Black$/;
  const player = names[3];
  const problems = [];
  const mine = [];
  let tricks = 0;
  let seats = [];
  let at = 0;
  const playBy = (text) => text?.match(play) ?? [];
  while (at < told.length && tricks < 13) {
    const text = told[at];
    const [, who, card] = playBy(told[at + 1]);
    if (text === HUMAN_TURN && who === player) {
      seats.push(player);
      mine.push(card);
      at += 2;
    } else if (line.test(text) && who && who !== player) {
      seats.push(who);
      at += 2;
    } else if (winner.test(text) && (tricks === 12 || counts.test(told[at + 1] ?? ''))) {
      const [, won, next] = text.match(winner);
      if (seats.length !== 4 || new Set(seats).size !== 4) problems.push(`trick ${tricks + 1}: plays by ${seats}`);
      if (!seats.includes(won)) problems.push(`trick ${tricks + 1}: ${text}, who did not play`);
      const leads = names[(names.indexOf(won) + 1) % 4];
      const expected = tricks === 12 || leads === player ? undefined : leads;
      if (next !== expected) problems.push(`trick ${tricks + 1}: "${text}", where ${leads} leads next`);
      if (tricks < 12) {
        const [, red, black] = told[at + 1].match(counts).map(Number);
        if (red + black !== tricks + 1) problems.push(`trick ${tricks + 1}: counts ${told[at + 1]}`);
      }
      at += tricks < 12 ? 2 : 1;
      tricks += 1;
      seats = [];
    } else {
      problems.push(`heard "${text}" out of its place (after "${told[at - 1]}")`);
      at += 1;
    }
  }
  return { tricks, mine, problems };
}

// The last lines told, newest first, as the history key reads them.
export function recentReading(said, kept = 5) {
  const told = said.flatMap((p) => p.split('。'));
  return `最近 ${told.slice(-kept).reverse().join('。') || 'なし'}`;
}

// The game's keys, as the game's own key table names them.
export const KEYS = { rules: 'F1', cards: 'F2', suits: 'F3', scores: 'F4', turn: 'F5', recent: 'F6' };

// Presses `key` and returns what the table's reading region says to it
// (recordAnnouncements keeps it).
export async function ask(page, key, timeout = 20000) {
  const count = await page.evaluate(() => window.answers.length);
  await page.keyboard.press(key);
  await until(page, (n) => window.answers.length > n, count, timeout);
  return page.evaluate(() => window.answers[window.answers.length - 1]);
}

// In the deal's message, whose text names the trump: the reading keys answer
// there (the trump as the message told it), F1 opens 遊び方 over it, the keys
// answer in 遊び方 too, and Escape closes it, the focus back on 確認, whatever
// had the focus in the panel. Returns what was wrong.
export async function checkKeysInMessage(page) {
  const problems = [];
  const text = await page.$eval('[data-form="frmMsg"] [data-control="lblMsg"]', (el) => el.textContent);
  const trump = text.match(/切り札のマークは『(.)』/)?.[1];
  const suits = await ask(page, KEYS.suits);
  if (suits !== `台札 なし、切り札 ${trump}`) problems.push(`in the message "${text}", ${KEYS.suits} read "${suits}"`);
  const onConfirm = () => document.activeElement === document.querySelector('[data-form="frmMsg"] button');
  await until(page, onConfirm);
  await page.keyboard.press(KEYS.rules);
  await until(page, () => !document.getElementById('rules').hidden
    && document.activeElement === document.getElementById('rules-title'));
  const cards = await ask(page, KEYS.cards);
  if (cards !== '場の札 なし') problems.push(`in 遊び方, ${KEYS.cards} read "${cards}"`);
  // A reader reading the panel leaves the focus on the page itself.
  await page.evaluate(() => document.activeElement.blur());
  await page.keyboard.press('Escape');
  await until(page, () => document.getElementById('rules').hidden);
  if (!(await page.evaluate(onConfirm))) problems.push('Escape in 遊び方 left the focus off 確認');
  if (!(await page.$('[data-form="frmMsg"]'))) problems.push('the message closed with 遊び方');
  return problems;
}

// The cards the play button must accept, by the table's rule: lead with
// anything; otherwise follow the lead suit or trump when holding either,
// and play anything when holding neither.
export function acceptable(hand, lead, trump) {
  if (!lead) return hand.map(() => true);
  const leadSuit = SUITS.indexOf(lead);
  const trumpSuit = SUITS.indexOf(trump);
  const hasLead = hand.some((c) => suitOf(c) === leadSuit);
  const hasTrump = hand.some((c) => suitOf(c) === trumpSuit);
  return hand.map((c) => {
    const s = suitOf(c);
    return (hasLead && s === leadSuit) || (hasTrump && s === trumpSuit) || (!hasLead && !hasTrump);
  });
}

// Runs in the page: the keyboard focus's ring as drawn (a window scaled
// down for a phone draws it smaller), and the colour of the window around
// the focused control.
export function focusRing() {
  const el = document.activeElement;
  const style = getComputedStyle(el);
  const scale = el.getBoundingClientRect().width / el.offsetWidth;
  return {
    name: el.dataset.control,
    style: style.outlineStyle,
    width: parseFloat(style.outlineWidth) * scale,
    colours: [style.outlineColor, getComputedStyle(el.closest('.client')).backgroundColor],
  };
}

// The contrast ratio of two "rgb(r, g, b)" colours (WCAG's relative luminance).
function contrast(a, b) {
  const luminance = (css) => {
    const [r, g, b] = css.match(/\d+/g).slice(0, 3).map((v) => {
      const c = Number(v) / 255;
      return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (hi + 0.05) / (lo + 0.05);
}

export const ringProblems = (ring) => (ring.style === 'solid' && ring.width >= 2 && contrast(...ring.colours) >= 3 ? []
  : [`the focus ring on ${ring.name}: ${JSON.stringify(ring)}`]);

export const option = (i) =>
  `[data-form="frmMain"] [data-control="lstTefuda"] [role="option"]:nth-of-type(${i + 1})`;
export const PLAY_BUTTON = '[data-form="frmMain"] [data-control="cmdOutput"]';
export const CONFIRM_BUTTON = '[data-form="frmMsg"] button';
export const START_BUTTON = '[data-form="frmTitle"] [data-control="cmdStart"]';

// Clicks a card and waits until the game has handled the click: the page
// queues input for the game, which selects the item and runs the play rule in
// one go.
export async function clickCard(page, i) {
  await page.click(option(i));
  await until(page, (n) => {
    const items = document.querySelectorAll('[data-form="frmMain"] [data-control="lstTefuda"] [role="option"]');
    return items[n] && items[n].getAttribute('aria-selected') === 'true';
  }, i);
}

// Confirms the message window with Return (or a tap on its button) and waits until it has gone. A
// second message can follow at once in a window of its own, so "gone" means
// this window element is no longer there.
// The window takes 確認 only once it has been up long enough to be read
// (shortened by the test's time divisor): the press waits for that.
export async function confirmMessage(page, { tap = false } = {}) {
  await page.$eval('[data-form="frmMsg"]', (el) => { el.dataset.confirmed = 'yes'; });
  await until(page, () => !!document.querySelector('[data-window="frmMsg"][data-ready]'));
  if (tap) await page.tap(CONFIRM_BUTTON);
  else await page.keyboard.press('Enter');
  await until(page, () => !document.querySelector('[data-form="frmMsg"][data-confirmed]'));
}

export function waitForForm(page, name, timeout) {
  return until(page, (n) => !!document.querySelector(`[data-form="${n}"]`), name, timeout);
}

// What the game is waiting for, once it waits for the player: a message to
// confirm, a card to play, or a new match from the title window.
export async function nextWait(page, timeout = 30000) {
  const handle = await until(page, (turn) => {
    if (document.querySelector('#ended') || document.querySelector('#already-open')) return 'ended';
    if (document.querySelector('[data-form="frmMsg"]')) return 'message';
    if (document.querySelector('[data-form="frmTalkMsg"]')) return null;
    if (document.querySelector('[data-form="frmTitle"]')) return 'title';
    // The game waits for the player's card while the turn line names the
    // player and the player's place on the table is still empty (the card
    // stays there until the next trick starts).
    const main = document.querySelector('[data-form="frmMain"]');
    const phase = main && main.querySelector('[data-control="lblPhase"]');
    const list = main && main.querySelector('[data-control="lstTefuda"]');
    const mine = main && main.querySelector('[data-control="lblBafuda"][data-index="3"]');
    const onTable = mine && mine.getClientRects().length > 0 && getComputedStyle(mine).visibility !== 'hidden';
    if (phase && phase.textContent === turn && !onTable && list && list.querySelector('[role="option"]')) return 'turn';
    return null;
  }, HUMAN_TURN, timeout);
  return handle.jsonValue();
}

// Plays the human's card: clicks a card the rule refuses (when there is one)
// and checks the button stays off, then clicks an accepted one, checks the
// button lights, and plays it. With `everyCard`, every card of the hand is
// tried first. Returns what the checks found wrong (empty when all is well).
export async function playTurn(page, { everyCard = false } = {}) {
  const problems = [];
  const before = await look(page);
  const ok = acceptable(before.hand, before.lead, before.trump);
  const tries = everyCard
    ? before.hand.map((_, i) => i)
    : [ok.indexOf(false)].filter((i) => i >= 0);
  for (const i of tries) {
    await clickCard(page, i);
    const now = await look(page);
    if (now.selected !== i) problems.push(`clicking ${before.hand[i]} did not select it`);
    if (now.playEnabled !== ok[i]) {
      problems.push(`${before.hand[i]} with lead ${before.lead || '-'} and trump ${before.trump}: `
        + `button ${now.playEnabled ? 'lit' : 'off'} in hand ${before.hand.join(' ')}`);
    }
  }
  const choice = ok.indexOf(true);
  await clickCard(page, choice);
  const ready = await look(page);
  if (!ready.playEnabled) problems.push(`the button stayed off for ${before.hand[choice]}`);
  await page.click(PLAY_BUTTON);
  // The card has gone once the hand is one card shorter (or the table closed).
  await until(page, (size) => {
    const list = document.querySelector('[data-form="frmMain"] [data-control="lstTefuda"]');
    return !list || list.querySelectorAll('[role="option"]').length < size;
  }, before.hand.length);
  return { card: before.hand[choice], problems };
}

// Plays from the current state until the title window is back. Messages
// are confirmed with the Return key. Returns the match's story.
export async function playMatch(page, { everyCardRounds = 0 } = {}) {
  const story = { messages: [], played: [], problems: [], rounds: 0 };
  for (;;) {
    const state = await nextWait(page);
    if (state === 'title' || state === 'ended') {
      story.end = state;
      return story;
    }
    if (state === 'message') {
      const text = await page.$eval('[data-form="frmMsg"] [data-control="lblMsg"]', (el) => el.textContent);
      story.messages.push(text);
      await confirmMessage(page);
      continue;
    }
    const hand = (await look(page)).hand.length;
    if (hand === 13) story.rounds += 1;
    const { card, problems } = await playTurn(page, { everyCard: story.rounds <= everyCardRounds });
    story.played.push(card);
    story.problems.push(...problems);
  }
}

// Plays from the current state to the end of the round: until the player's
// last card is down and the game waits for the player again. Returns what it
// waits for then ('message', 'turn' or 'title'), the cards played and what
// the checks found wrong.
export async function playRound(page) {
  const story = { played: [], problems: [] };
  for (;;) {
    const state = await nextWait(page);
    if (state === 'title' || state === 'ended') return { ...story, end: state };
    if (state === 'message') {
      await confirmMessage(page);
      continue;
    }
    const last = (await look(page)).hand.length === 1;
    const { card, problems } = await playTurn(page);
    story.played.push(card);
    story.problems.push(...problems);
    if (last) return { ...story, end: await nextWait(page) };
  }
}
