// The table as a screen reader hears it: one polite live region says, in
// order, what the game tells has happened (turns, cards played with their
// seat, the characters' lines, the tricks' winners, the counts, the lead
// suit and the trump); the focus goes to the hand when the player's turn
// begins and comes back to it when something closes during that turn; the
// play button says why it is unavailable.
//
// The game makes every word said here and tells when things happen
// (TrevantaPageInside.watch: 'game' and 'playHelp'); this file only puts
// them where a screen reader finds them, and feeds nothing to the game.
(function () {
  'use strict';

  const inside = globalThis.TrevantaPageInside;
  if (!inside) return;

  const KEPT_LINES = 40; // a reader speaks additions; older lines only cost memory

  const log = document.getElementById('announcer');

  function announce(text) {
    if (!log || !text) return;
    const line = document.createElement('p');
    line.textContent = text;
    log.appendChild(line);
    while (log.childElementCount > KEPT_LINES) log.firstElementChild.remove();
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
  }

  // ---- the hand and the play button ---------------------------------------------
  let playersTurn = false;
  let help = { why: '', refused: -1, reading: '' };

  // Each card is an option the reader speaks as the selection moves; the
  // card the rule refuses reads as refused, and the button says why.
  function describeHand() {
    const list = main('lstTefuda');
    if (!list) return;
    let selected = null;
    [...list.children].forEach((item, i) => {
      item.id = `tefuda-${i}`;
      if (i === help.refused) item.setAttribute('aria-label', help.reading);
      else item.removeAttribute('aria-label');
      if (item.getAttribute('aria-selected') === 'true') selected = item;
    });
    if (selected) list.setAttribute('aria-activedescendant', selected.id);
    else list.removeAttribute('aria-activedescendant');
    if (whyText) whyText.textContent = help.why;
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

  // 遊び方 closed during the player's turn: back to the hand, not the link.
  document.addEventListener('trevanta-rules-closed', (event) => {
    if (playersTurn && focusHand()) event.preventDefault();
  });

  inside.watch((what, d) => {
    switch (what) {
      case 'created':
        if (d.form === 'frmMain') {
          playersTurn = false;
          labelTable();
        }
        break;
      case 'game':
        for (const line of d.lines) announce(line);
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
