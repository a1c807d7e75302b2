// The table as a screen reader hears it: one polite live region tells, in
// order, what a sighted player sees happen (turns, cards played with their
// seat, the characters' lines, the tricks' winners, the counts, the lead
// suit and the trump); the values on the table are read with their meaning;
// the focus goes to the hand when the player's turn begins, and the play
// button says why it is unavailable.
//
// Everything here follows the game through page.js's notes
// (TrevantaPageInside.watch); nothing here feeds the game.
(function () {
  'use strict';

  const inside = globalThis.TrevantaPageInside;
  if (!inside) return;

  const PLAYER = 3; // the player's seat
  const WINNER_BACK = 'rgb(255, 255, 0)'; // the winning card's flash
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
  const text = (el) => (el ? el.textContent : '');
  const seatName = (seat) => text(main('lblName', seat));

  // Who speaks in the talk window. The game names the speaker's portrait
  // after the character; this is the one place that finds the speaker.
  function talkSpeaker() {
    const picture = inside.control('frmTalkMsg', 'picPlayer', -1);
    return picture ? picture.getAttribute('aria-label') || '' : '';
  }

  // ---- what the table's values mean -------------------------------------------
  let whyText = null;

  function labelTable() {
    // 台札 and 切り札 are read with their values instead of beside them.
    for (const index of [0, 1]) {
      const heading = main('lblLabel', index);
      if (heading) heading.setAttribute('aria-hidden', 'true');
    }
    const lead = main('lblMark', 0);
    const trump = main('lblMark', 1);
    if (lead) Object.assign(lead.dataset, { readBefore: '台札 ', readEmpty: 'なし' });
    if (trump) Object.assign(trump.dataset, { readBefore: '切り札 ', readEmpty: 'なし' });
    // The turn frame says nothing the turn line does not.
    const frame = main('shpPhase');
    if (frame) frame.setAttribute('aria-hidden', 'true');
    // The team marks: the player's own team is named as such.
    const mine = main('shpTeam', PLAYER);
    const myTeam = mine ? mine.getAttribute('aria-label') : null;
    for (let seat = 0; seat < 4; seat += 1) {
      const mark = main('shpTeam', seat);
      if (!mark) continue;
      const team = mark.getAttribute('aria-label');
      mark.setAttribute('aria-label', `${team}チーム${team === myTeam ? '（あなたのチーム）' : ''}`);
    }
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
  let phase = '';

  const isPlayersTurn = () => phase !== '' && phase === `${seatName(PLAYER)}のターン`
    && Boolean(main('lblBafuda', PLAYER)) && main('lblBafuda', PLAYER).hidden;

  function options() {
    const list = main('lstTefuda');
    return list ? [...list.children] : [];
  }

  // Each card is an option the reader speaks as the selection moves; a
  // selected card the rule refuses says so, and the button says why.
  function describeHand() {
    const list = main('lstTefuda');
    const play = main('cmdOutput');
    if (!list || !play) return;
    const items = options();
    let selected = null;
    items.forEach((item, i) => {
      item.id = `tefuda-${i}`;
      item.removeAttribute('aria-label');
      if (item.getAttribute('aria-selected') === 'true') selected = item;
    });
    if (selected) list.setAttribute('aria-activedescendant', selected.id);
    else list.removeAttribute('aria-activedescendant');

    const available = play.getAttribute('aria-disabled') !== 'true';
    let why = '';
    if (!available) {
      if (!isPlayersTurn()) why = 'あなたのターンではありません。';
      else if (!selected) why = '手札から札を選んでください。';
      else {
        selected.setAttribute('aria-label', `${selected.textContent} 出せません`);
        why = `この札は出せません。台札（${text(main('lblMark', 0))}）か切り札（${text(main('lblMark', 1))}）の札を出してください。`;
      }
    }
    if (whyText) whyText.textContent = why;
  }

  // The table is the window in use and nothing modal is up.
  const tableInUse = () => inside.isShown('frmMain') && !inside.isShown('frmMsg') && !inside.isShown('frmTalkMsg');

  function focusHand() {
    const list = main('lstTefuda');
    if (!list || !tableInUse()) return;
    // Someone reading 遊び方 keeps reading.
    const rules = document.getElementById('rules');
    if (rules && rules.contains(document.activeElement)) return;
    list.focus();
  }

  // ---- announcements -------------------------------------------------------------
  const lastSaid = new Map();
  let trickWinnerSaid = false;

  // Says `line` when `key`'s value has changed to something.
  function sayChange(key, value, line) {
    if (lastSaid.get(key) === value) return;
    lastSaid.set(key, value);
    if (value) announce(line);
  }

  function onTable(d) {
    switch (d.name) {
      case 'lblName': {
        const card = main('lblBafuda', d.index);
        if (card) card.dataset.readBefore = `${d.text}の札 `;
        break;
      }
      case 'lblPhase':
        phase = d.text;
        if (phase) trickWinnerSaid = false;
        sayChange('phase', phase, phase);
        if (isPlayersTurn()) focusHand();
        describeHand();
        break;
      case 'lblMark':
        if (d.index === 0) sayChange('lead', d.text, `台札は${d.text}`);
        else sayChange('trump', d.text, `切り札は${d.text}`);
        break;
      case 'lblTeamData':
        if (d.index === 0) sayChange('tricks', d.text, `現ラウンドの勝ち数 ${d.text}`);
        else sayChange('points', d.text, `チーム別得点 ${d.text}`);
        break;
      default:
        break;
    }
  }

  inside.watch((what, d) => {
    switch (what) {
      case 'created':
        if (d.form === 'frmMain') {
          lastSaid.clear();
          phase = '';
          labelTable();
        }
        break;
      case 'caption':
        if (d.form === 'frmMain') onTable(d);
        break;
      case 'visible':
        if (d.form === 'frmMain' && d.name === 'lblBafuda' && d.visible && !d.was) {
          announce(`${seatName(d.index)} ${text(main('lblBafuda', d.index))}`);
          describeHand();
        }
        break;
      case 'backColor':
        if (d.form === 'frmMain' && d.name === 'lblBafuda' && d.colour === WINNER_BACK && !trickWinnerSaid) {
          trickWinnerSaid = true;
          announce(`このトリックは${seatName(d.index)}の勝ち`);
        }
        break;
      case 'enabled':
      case 'list':
        if (d.form === 'frmMain') describeHand();
        break;
      case 'shown':
        if (d.form === 'frmTalkMsg') {
          announce(`${talkSpeaker()}「${text(inside.control('frmTalkMsg', 'lblMsg', -1))}」`);
        }
        break;
      case 'destroyed':
        // A message gives the focus back to what had it, or else to the hand.
        if (d.form === 'frmMsg' && (!document.activeElement || document.activeElement === document.body)) {
          focusHand();
        }
        break;
      default:
        break;
    }
  });
})();
