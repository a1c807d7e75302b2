// コーチ: the coach at the player's side, as on the desktop. Its keys (F7 the
// hint, F8 the last trick, F9 the cards gone, F10 the look back) work
// wherever the table's reading keys do; each answer is said once through the
// page's announcer and shown under its heading in a panel of its own beside
// the table, which opens without taking the focus and closes with 閉じる or
// Escape. On a phone a button in the tray asks for the hint.
//
// The game tells what the keys need after each of its events ('coach': the
// player's view, the hand's rows, the texts of the moment); the searches run
// in a Web Worker (coach-worker.js), never on the page's thread, and an
// answer for a turn that has ended is dropped. The words are the desktop's:
// design.js carries them from design/coach.json, the keys and the texts of
// the answers come from the game.
(function () {
  'use strict';

  const inside = globalThis.TrevantaPageInside;
  const words = globalThis.TrevantaDesign?.coach;
  const closeCaption = globalThis.TrevantaDesign?.rules?.close;
  const panel = document.getElementById('coach');
  if (!inside || !words || !panel) return;

  const HINT = 0, LAST_TRICK = 1, GONE_CARDS = 2, LOOK_BACK = 3; // the order of the keys and the headings

  // ---- the panel -------------------------------------------------------------------
  const title = document.getElementById('coach-title');
  const close = document.getElementById('coach-close');
  title.textContent = words.title;
  close.textContent = closeCaption;
  const areas = words.headings.map((heading, i) => {
    const area = document.createElement('section');
    const h = document.createElement('h3');
    h.id = `coach-heading-${i}`;
    h.textContent = heading;
    const text = document.createElement('p');
    area.setAttribute('aria-labelledby', h.id);
    area.append(h, text);
    panel.append(area);
    return text;
  });

  // Where the focus was outside the panel, to go back to when 閉じる had it.
  let focusOutside = null;
  document.addEventListener('focusin', (event) => {
    if (!panel.contains(event.target)) focusOutside = event.target;
  });

  // Beside the table on the side with more room, as wide as that room
  // allows down to a narrowest width, so that the table's cards stay in
  // sight; a finger's layout lays the panel over the page instead (style.css).
  const NARROWEST = 220, WIDEST = 360, GAP = 8;
  function place() {
    const touch = document.documentElement.classList.contains('touch');
    const table = document.querySelector('[data-window="frmMain"]');
    if (touch || !table) {
      panel.style.left = panel.style.right = panel.style.width = '';
      return;
    }
    const box = table.getBoundingClientRect();
    const right = window.innerWidth - box.right - 2 * GAP;
    const left = box.left - 2 * GAP;
    panel.style.width = `${Math.min(WIDEST, Math.max(NARROWEST, left, right))}px`;
    panel.style.left = right >= left ? '' : `${GAP}px`;
    panel.style.right = right >= left ? `${GAP}px` : '';
  }

  function open() {
    if (panel.hidden) place();
    panel.hidden = false;
  }

  function shut() {
    if (panel.hidden) return;
    const hadFocus = panel.contains(document.activeElement);
    panel.hidden = true;
    if (!hadFocus) return;
    const back = focusOutside && focusOutside !== document.body && focusOutside.isConnected
      && !focusOutside.closest('[inert]') && !focusOutside.closest('[hidden]') ? focusOutside
      : document.getElementById('rules-link');
    back?.focus();
  }
  close.addEventListener('click', shut);

  // ---- what the game tells -------------------------------------------------------------
  let state = null;
  let hint = { turn: -1, text: '' };  // asked for this turn, the text once known
  // The round looked back at, its text once known, and the number of the
  // search that asked (an answer for an earlier question, even of the last
  // match, is not this one's).
  let lookBack = { round: 0, text: '', asked: 0 };
  let lookBacksAsked = 0;

  // Started by the first question that needs it: a player who never asks
  // runs nothing more than the game.
  let worker = null;
  function search(message) {
    if (!worker) {
      worker = new Worker('coach-worker.js');
      worker.onmessage = (event) => answered(event.data);
    }
    worker.postMessage(message);
  }

  function showRound() {
    if (!state) return;
    areas[LAST_TRICK].textContent = state.lastTrick;
    areas[GONE_CARDS].textContent = state.goneCards;
  }

  // Says `text` once and shows it under its heading.
  function tell(question, text) {
    areas[question].textContent = text;
    showRound();
    open();
    inside.say(text);
  }

  // The hint's card chosen in 手札 as the player's click would choose it
  // (the game lights the play button; nothing is played), then said.
  function takeHint(card, text) {
    const row = state.rows.indexOf(card);
    const list = inside.control('frmMain', 'lstTefuda', -1);
    if (row >= 0 && list && row < list.children.length) inside.post('frmMain', 'lstTefuda', row);
    tell(HINT, text);
  }

  function answered(data) {
    if (data.kind === 'hint') {
      if (!state || data.turn !== state.turn || !state.playersTurn || data.turn !== hint.turn) return;
      hint.text = data.text;
      takeHint(data.card, data.text);
    } else if (data.kind === 'lookBack' && data.asked === lookBack.asked) {
      lookBack.text = data.text;
      tell(LOOK_BACK, data.text);
    }
  }

  function askHint() {
    if (!state) return;
    if (!state.playersTurn) {
      tell(HINT, state.offTurn);
      return;
    }
    if (hint.turn === state.turn) {
      // Known already (said again), or on its way.
      if (hint.text) tell(HINT, hint.text);
      return;
    }
    hint = { turn: state.turn, text: '' };
    search({ kind: 'hint', turn: state.turn, view: state.view });
  }

  function askLookBack() {
    if (!state) return;
    if (state.rounds === 0) {
      tell(LOOK_BACK, words.noRoundYet);
      return;
    }
    if (lookBack.round === state.rounds) {
      if (lookBack.text) tell(LOOK_BACK, lookBack.text);
      return;
    }
    lookBack = { round: state.rounds, text: '', asked: ++lookBacksAsked };
    areas[LOOK_BACK].textContent = words.working;
    showRound();
    open();
    search({ kind: 'lookBack', asked: lookBack.asked, turns: state.turns });
  }

  function ask(question) {
    switch (question) {
      case HINT: askHint(); break;
      case LAST_TRICK: tell(LAST_TRICK, state ? state.lastTrick : ''); break;
      case GONE_CARDS: tell(GONE_CARDS, state ? state.goneCards : ''); break;
      case LOOK_BACK: askLookBack(); break;
      default: break;
    }
  }

  inside.watch((what, d) => {
    if (what === 'layout' && !panel.hidden) place();
    if (what !== 'coach') return;
    const turnEnded = state && state.turn !== d.turn;
    state = d;
    // A hint is for the turn it was asked in.
    if (turnEnded && hint.text && !state.playersTurn) areas[HINT].textContent = '';
    if (d.rounds < lookBack.round) { // a new match: the last one's look back is gone
      lookBack = { round: 0, text: '', asked: 0 };
      areas[LOOK_BACK].textContent = '';
    }
    if (!panel.hidden) showRound();
  });

  // The coach's keys, wherever the focus is on the page while the table is
  // up, as the table's reading keys.
  document.addEventListener('keydown', (event) => {
    if (event.ctrlKey || event.altKey || event.metaKey || event.shiftKey || event.isComposing) return;
    if (event.key === 'Escape' && !panel.hidden) {
      const rules = document.getElementById('rules');
      // Escape in 遊び方 closes 遊び方 first.
      if (rules && !rules.hidden && rules.contains(document.activeElement)) return;
      event.preventDefault();
      shut();
      return;
    }
    const question = state ? state.keys.indexOf(event.key) : -1;
    if (question < 0 || !inside.isShown('frmMain')) return;
    event.preventDefault();
    if (!event.repeat) ask(question);
  });
  // Return in the panel must not confirm a message behind it.
  panel.addEventListener('keydown', (event) => { if (event.key === 'Enter') event.stopPropagation(); });

  // ---- the phone's button in the tray ------------------------------------------------
  const foot = document.querySelector('#tray .tray-foot');
  if (foot) {
    const button = document.createElement('button');
    button.type = 'button';
    button.className = 'tray-coach';
    button.textContent = words.headings[HINT];
    button.addEventListener('click', () => {
      open();
      askHint();
    });
    foot.insertBefore(button, foot.querySelector('.tray-play'));
  }
})();
