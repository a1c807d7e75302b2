// The table as a screen reader hears it: one polite live region says, in
// order, what the game tells has happened (the player's turn, the
// characters' lines and every card with its player, the player's own card
// as the confirmation of the play, the tricks' winners and the counts), each
// once and nameless, so that nothing but the line is read; the game's
// reading keys read the table out on asking (the cards on it, 台札 and 切り札,
// the counts and points, whose turn, the last lines told) into a second
// region, wherever the focus is; the focus goes to the hand when the
// player's turn begins, on the card the keys start from, and comes back to
// it when a message closes during that turn, and a talk window leaves it
// alone; the play button says why it is unavailable, and Return on a card
// the rule refuses says it too.
//
// The game makes every word said here and tells when things happen
// (TrevantaPageInside.watch: 'game' and 'playHelp'); this file only puts
// them where a screen reader finds them, and feeds nothing to the game.
(function () {
  'use strict';

  const inside = globalThis.TrevantaPageInside;
  if (!inside) return;

  const KEPT_LINES = 15; // in each log: a reader speaks additions; older lines only cost memory
  // Between lines told in one go: a full stop, which none of them holds, and
  // where a voice pauses.
  const LINE_JOIN = '。';

  // The game's lines go to three logs in turn. A reader that has fallen
  // behind the page and finds a newer addition to the same region waiting
  // may skip the older one (Orca 43 does, as "a more recent event in the
  // same object"); taking turns, a line is skipped only if the reader lags
  // three lines behind.
  const logs = [...document.querySelectorAll('#announcer [role="log"]')];
  let nextLog = 0;
  const readingRegion = document.getElementById('table-reading');

  // Lines that come in one go make one addition: a reader that is handed
  // two additions to a region at once may say only the last.
  let pending = [];
  function announce(text) {
    if (logs.length === 0 || !text) return;
    if (pending.length === 0) {
      setTimeout(() => {
        const log = logs[nextLog];
        nextLog = (nextLog + 1) % logs.length;
        const line = document.createElement('p');
        line.textContent = pending.join(LINE_JOIN);
        pending = [];
        log.appendChild(line);
        while (log.childElementCount > KEPT_LINES) log.firstElementChild.remove();
      }, 0);
    }
    pending.push(text);
  }

  // A reading asked for, said even when it is the same as the last one.
  function answer(text) {
    if (!readingRegion || !text) return;
    const line = document.createElement('p');
    line.textContent = text;
    readingRegion.replaceChildren(line);
  }

  const main = (name, index = -1) => inside.control('frmMain', name, index);

  // ---- the table as it reads ---------------------------------------------------
  let whyText = null;

  function labelTable() {
    // 台札 and 切り札 are read with their values (the game sets the
    // readings) instead of beside them.
    for (const index of [0, 1]) {
      const heading = main('lblLabel', index);
      if (heading) heading.setAttribute('aria-hidden', 'true');
    }
    // The turn frame says nothing the turn line does not.
    const frame = main('shpPhase');
    if (frame) frame.setAttribute('aria-hidden', 'true');
    const play = main('cmdOutput');
    if (play) {
      if (!whyText) {
        whyText = document.createElement('span');
        whyText.id = 'play-why';
        whyText.hidden = true;
        document.body.appendChild(whyText);
      }
      play.setAttribute('aria-describedby', whyText.id);
    }
    // The hand and the play button as one toolbar: a screen reader stays
    // in its focus mode between them (nothing said as the focus moves on)
    // and leaves the table's reading keys to the page.
    const list = main('lstTefuda');
    if (list && play && !list.parentElement.matches('[role="toolbar"]')) {
      const bar = document.createElement('div');
      bar.setAttribute('role', 'toolbar');
      bar.className = 'hand-bar';
      list.before(bar);
      bar.append(list, play);
    }
  }

  // ---- the hand and the play button ---------------------------------------------
  let playersTurn = false;
  let help = { why: '', refused: -1, reading: '', playable: [] };

  // Each card is an option the reader speaks as the keys move (the
  // selection, or before one the card the game made current, which is read
  // as the hand gets the focus); the card the rule refuses reads as refused,
  // and the button says why.
  function describeHand() {
    const list = main('lstTefuda');
    if (!list) return;
    const current = inside.currentItem(list);
    [...list.children].forEach((item, i) => {
      item.id = `tefuda-${i}`;
      if (i === help.refused) item.setAttribute('aria-label', help.reading);
      else item.removeAttribute('aria-label');
    });
    if (current >= 0) list.setAttribute('aria-activedescendant', list.children[current].id);
    else list.removeAttribute('aria-activedescendant');
    describePlay();
  }

  // A reader says again the description of the focused button whenever it
  // changes: on the button just pressed it would say "not your turn" after
  // every play, which sounds like a refusal of the card. While the button
  // has the focus its reason stays as it was read; pressed while off, it
  // says the reason of the moment.
  function describePlay() {
    if (whyText && document.activeElement !== main('cmdOutput')) whyText.textContent = help.why;
  }

  // The table is the window in use and nothing modal is up.
  const tableInUse = () => inside.isShown('frmMain') && !inside.isShown('frmMsg') && !inside.isShown('frmTalkMsg');

  function focusHand() {
    const list = main('lstTefuda');
    if (!list || !tableInUse()) return false;
    // Someone reading 遊び方 keeps reading.
    const rules = document.getElementById('rules');
    if (rules && !rules.hidden && rules.contains(document.activeElement)) return false;
    list.focus();
    return true;
  }

  // ---- the table read on asking ---------------------------------------------------
  let readings = [];

  // The game's reading keys, wherever the focus is on the page while the
  // table is up (a message, 遊び方 and the browser's own reading mode too).
  document.addEventListener('keydown', (event) => {
    if (event.ctrlKey || event.altKey || event.metaKey || event.shiftKey || event.isComposing) return;
    const reading = readings.find((r) => r.key === event.key);
    if (!reading || !inside.isShown('frmMain')) return;
    event.preventDefault();
    if (!event.repeat) answer(reading.text);
  });

  // Return on the hand plays the card the keys are on when the rule allows
  // it, and else says why not: the chosen card, or before a choice the card
  // the turn started on, which is chosen first.
  let refusalAsked = false;
  function onHandKey(event) {
    if (event.key !== 'Enter' || event.isComposing || event.ctrlKey || event.altKey || event.metaKey) return;
    const play = main('cmdOutput');
    const list = main('lstTefuda');
    if (!play || !list) return;
    event.preventDefault();
    if (event.repeat) return;
    const current = inside.currentItem(list);
    if (playersTurn && inside.selectedItem(list) < 0 && current >= 0) {
      inside.post('frmMain', 'lstTefuda', current);
      if (help.playable[current]) inside.post('frmMain', 'cmdOutput', -1);
      else refusalAsked = true;
    } else if (play.getAttribute('aria-disabled') === 'true') {
      answer(help.why);
    } else {
      inside.post('frmMain', 'cmdOutput', -1);
    }
  }

  // An arrow past the hand's first or last card finds nothing to move to:
  // the card the keys stay on is said again, with that it is the end.
  let handEnds = { first: '', last: '' };
  function onHandEnd(event) {
    if (event.ctrlKey || event.altKey || event.metaKey || event.shiftKey) return;
    const list = main('lstTefuda');
    const up = event.key === 'ArrowUp';
    if (!list || (!up && event.key !== 'ArrowDown')) return;
    const count = list.children.length;
    const at = inside.currentItem(list);
    if (count === 0 || at !== (up ? 0 : count - 1)) return;
    const item = list.children[at];
    const reading = item.getAttribute('aria-label') || item.textContent;
    answer(reading + (up ? handEnds.first : handEnds.last));
  }

  // 遊び方 closed during the player's turn: back to the hand, not the link.
  document.addEventListener('trevanta-rules-closed', (event) => {
    if (playersTurn && focusHand()) event.preventDefault();
  });

  // Judged before the game takes the press (its input runs the game on from
  // the button's own listener): a press that plays turns the button off.
  window.addEventListener('click', (event) => {
    const play = main('cmdOutput');
    if (play && event.target === play && play.getAttribute('aria-disabled') === 'true') answer(help.why);
  }, true);

  inside.watch((what, d) => {
    switch (what) {
      case 'created':
        if (d.form === 'frmMain') {
          playersTurn = false;
          labelTable();
          const list = main('lstTefuda');
          if (list) {
            list.addEventListener('keydown', onHandKey);
            list.addEventListener('keydown', onHandEnd);
          }
          const play = main('cmdOutput');
          if (play) play.addEventListener('blur', describePlay);
        }
        break;
      case 'say':
        answer(d.text);
        break;
      case 'handEnds':
        handEnds = d;
        break;
      case 'tableReadings':
        readings = d.readings;
        break;
      case 'game':
        announce(d.line);
        if (d.kind === 'turn') {
          playersTurn = d.mine;
          if (d.mine) focusHand();
        } else if (d.kind === 'played' && d.mine) {
          playersTurn = false;
        }
        break;
      case 'playHelp':
        help = d;
        describeHand();
        if (refusalAsked && d.refused >= 0) answer(help.why);
        refusalAsked = false;
        break;
      case 'list':
        if (d.form === 'frmMain') describeHand();
        break;
      case 'destroyed':
        // A message gives the focus back to the hand during the player's
        // turn, else to what had it (or the hand, when nothing has).
        if (d.form === 'frmMsg'
          && (playersTurn || !document.activeElement || document.activeElement === document.body)) {
          focusHand();
        }
        break;
      default:
        break;
    }
  });
})();
