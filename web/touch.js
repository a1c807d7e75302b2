// The game laid out for a finger, when the primary pointer is coarse (a
// phone, a tablet): the table fills the screen's width when upright and its
// height on its side, and beside it lies the tray, the player's own panel:
// whose turn it is, 台札 and 切り札, the trick counts and the points in a
// readable size, the hand as large cards and its own play button.
// The tray is a second view of the table: a tap on a card is the same input
// as a click on that card in 手札, and every word and value it shows is
// copied from the table's controls or is what the game says (which cards
// the rule lets the player play, and why the play button is off).
// Without a coarse pointer nothing here changes the page.
(function () {
  'use strict';

  const inside = globalThis.TrevantaPageInside;
  if (!inside) return;

  const coarse = window.matchMedia('(pointer: coarse)');
  const root = document.documentElement;
  const FORMS = globalThis.TrevantaDesign.forms;
  const MIN_TRAY_WIDTH = 240; // three cards a row beside the table
  const EDGE = 4;
  // The smallest a finger's target is drawn.
  const TARGET = 44;

  const make = (tag, className, text) => {
    const el = document.createElement(tag);
    if (className) el.className = className;
    if (text !== undefined) el.textContent = text;
    return el;
  };
  const designOf = (name, index = -1) => FORMS.frmMain.controls.find((c) => c.name === name && c.index === index);

  // ---- the tray ---------------------------------------------------------------------
  const tray = make('div');
  tray.id = 'tray';
  tray.hidden = true;
  // Screen readers have 手札 itself; the tray is its large copy for a finger.
  tray.setAttribute('role', 'group');
  tray.setAttribute('aria-label', `${designOf('lstTefuda').accessibleName}（タッチ用）`);

  // The panel: each piece shows one control of the table, as the table shows
  // it. A screen reader reads the table's own controls, with their meaning.
  const panel = make('div', 'tray-panel');
  panel.setAttribute('aria-hidden', 'true');
  const copies = [];
  const copy = (className, name, index) => {
    const el = make('span', className);
    copies.push({ el, name, index });
    return el;
  };
  const pair = (className, label, value) => {
    const row = make('span', className);
    row.append(copy('tray-label', 'lblLabel', label), copy('tray-value', value[0], value[1]));
    return row;
  };
  const turnRow = make('div', 'tray-row');
  const marks = make('span', 'tray-marks');
  marks.append(pair('tray-pair', 0, ['lblMark', 0]), pair('tray-pair', 1, ['lblMark', 1]));
  turnRow.append(copy('tray-turn', 'lblPhase', -1), marks);
  const counts = [[3, 0], [4, 1]].map(([label, data]) => {
    const row = make('div', 'tray-row');
    row.append(pair('tray-pair tray-count', label, ['lblTeamData', data]));
    return row;
  });
  panel.append(turnRow, ...counts);

  const cards = make('div', 'tray-cards');
  const foot = make('div', 'tray-foot');
  const why = make('p', 'tray-why');
  why.id = 'tray-why';
  const play = make('button', 'tray-play', designOf('cmdOutput').caption);
  play.type = 'button';
  play.setAttribute('aria-describedby', why.id);
  foot.append(why, play);
  tray.append(panel, cards, foot);
  document.body.appendChild(tray);

  cards.addEventListener('click', (event) => {
    const card = event.target.closest('.tray-card');
    if (!card || !tray.contains(card)) return;
    inside.post('frmMain', 'lstTefuda', Array.prototype.indexOf.call(cards.children, card));
  });
  // Whether the button takes the press is the game's to decide, as for 「この札を出す」.
  play.addEventListener('click', () => inside.post('frmMain', 'cmdOutput', -1));

  // What the game last said of the play button and the hand: `playable`
  // holds one flag a card during the player's turn, none outside it.
  let help = { why: '', refused: -1, playable: [] };

  function copyTable() {
    for (const { el, name, index } of copies) {
      const source = inside.control('frmMain', name, index);
      const text = source ? source.textContent : '';
      if (el.textContent !== text) el.textContent = text;
      el.classList.toggle('tray-gone', !source || source.hidden);
    }
  }

  const link = () => document.getElementById('rules-link');

  // Copies the table's values, the hand, its selection and the button's
  // state, and marks the cards by the rule during the player's turn.
  function syncTray() {
    const showing = coarse.matches && inside.isShown('frmMain');
    tray.hidden = !showing;
    if (!showing) return;
    copyTable();
    const list = inside.control('frmMain', 'lstTefuda', -1);
    const button = inside.control('frmMain', 'cmdOutput', -1);
    const items = list ? [...list.children] : [];
    const count = cards.children.length;
    while (cards.children.length > items.length) cards.lastElementChild.remove();
    while (cards.children.length < items.length) {
      const card = make('button', 'tray-card');
      card.type = 'button';
      cards.appendChild(card);
    }
    const mine = help.playable.length > 0 && help.playable.length === items.length;
    tray.classList.toggle('players-turn', mine);
    items.forEach((item, i) => {
      const card = cards.children[i];
      if (card.textContent !== item.textContent) card.textContent = item.textContent;
      card.setAttribute('aria-pressed', item.getAttribute('aria-selected') === 'true' ? 'true' : 'false');
      if (mine) card.dataset.rule = help.playable[i] ? 'allowed' : 'refused';
      else delete card.dataset.rule;
    });
    const lit = Boolean(button) && button.getAttribute('aria-disabled') !== 'true';
    if (lit) play.removeAttribute('aria-disabled');
    else play.setAttribute('aria-disabled', 'true');
    // Why the button is off, while it is the player's to press.
    const text = mine && !lit ? help.why : '';
    if (why.textContent !== text) why.textContent = text;
    // No input while 手札 takes none: under a message, or with the list off.
    // A talk window leaves the focus where it is (the game takes no input
    // meanwhile, and the window above keeps fingers off the tray).
    tray.inert = inside.isShown('frmMsg')
      || (Boolean(list) && list.getAttribute('aria-disabled') === 'true');
    // A hand dealt or shortened can change the tray's rows, and with them
    // the room left for the table.
    if (cards.children.length !== count) inside.layoutAll();
  }

  // ---- the layout ----------------------------------------------------------------------
  const viewport = () => [window.innerWidth, window.innerHeight];

  // A window's height without its title bar: the bar is drawn at its own
  // height, the rest scaled.
  const titleBar = (form) => form.win.querySelector('.win-title');
  const body = (form, h) => h - (titleBar(form)?.offsetHeight ?? 0);
  // The bar's drawn height is the same at any scale: style.css sets it.
  const titleBarHeight = () => parseFloat(getComputedStyle(root).getPropertyValue('--touch-title-bar'));
  const bar = (form) => (titleBar(form) ? titleBarHeight() : 0);

  function fitted(form, [w, h], [vw, vh]) {
    const scale = Math.min(1, vw / w, (vh - bar(form)) / body(form, h));
    const height = body(form, h) * scale + bar(form);
    return { scale, left: (vw - w * scale) / 2, top: (vh - height) / 2 };
  }

  // The link in a corner of the screen, or in the table's title bar, left of
  // its close box.
  function placeLink(right, top, height) {
    const a = link();
    if (!a) return;
    a.style.left = `${Math.round(right - a.offsetWidth)}px`;
    a.style.top = `${Math.round(top + (height - a.offsetHeight) / 2)}px`;
  }

  // The table and, beside it, the tray.
  function arrangeTable(form, [w, h]) {
    const [vw, vh] = viewport();
    const rest = body(form, h);
    const tableBar = bar(form);
    let place;
    if (vh >= vw) {
      Object.assign(tray.style, { left: '0px', width: `${vw}px`, height: '', top: '' });
      const trayHeight = tray.offsetHeight;
      const scale = Math.min(vw / w, (vh - trayHeight - tableBar) / rest);
      tray.style.top = `${vh - trayHeight}px`;
      place = { scale, left: (vw - w * scale) / 2, top: 0 };
    } else {
      let scale = (vh - tableBar) / rest;
      if (vw - w * scale < MIN_TRAY_WIDTH) scale = (vw - MIN_TRAY_WIDTH) / w;
      const tableWidth = w * scale;
      Object.assign(tray.style, {
        left: `${tableWidth}px`, width: `${vw - tableWidth}px`, top: '0px', height: `${vh}px`,
      });
      place = { scale, left: 0, top: (vh - rest * scale - tableBar) / 2 };
    }
    const closeBox = form.win.querySelector('.win-close');
    const closeWidth = closeBox ? closeBox.offsetWidth * place.scale : 0;
    placeLink(place.left + w * place.scale - closeWidth - EDGE * 2, place.top, tableBar);
    return place;
  }

  // A window's buttons drawn at least a finger high: each grows about its
  // middle, and buttons stacked one above the other move apart as a group,
  // inside the window with room for the focus ring. A group keeps clear of
  // the labels above and below it: where they leave too little room, the
  // controls above move up into the free space over them, then those below
  // down into the free space under them, and only then does the window grow.
  // Returns that growth, in the window's own pixels.
  const GAP = 4;
  const CLEAR = 6; // from a label: a focus ring's width and offset, and a little air
  const across = (a, b) => a[0] < b[0] + b[2] && b[0] < a[0] + a[2];

  function growButtons(form, scale) {
    const high = Math.ceil(TARGET / scale);
    const controls = form.design.controls.map((c) => ({
      el: inside.control(form.name, c.name, c.index), c, top: c.rect[1], height: c.rect[3],
    }));
    const bottomOf = (x) => x.top + x.height;
    const buttons = controls.filter(({ c }) => c.kind === 'button').sort((a, b) => a.top - b.top);
    const others = controls.filter(({ c }) => c.kind !== 'button');
    const groups = [];
    for (const b of buttons) {
      const last = groups[groups.length - 1];
      const above = last && last[last.length - 1];
      if (above && above.c.rect[0] === b.c.rect[0] && b.top - bottomOf(above) < high - b.height) last.push(b);
      else groups.push([b]);
    }
    let size = form.design.size[1];
    for (const group of groups) {
      const top = group[0].top;
      const bottom = bottomOf(group[group.length - 1]);
      const span = [group[0].c.rect[0], 0, Math.max(...group.map((b) => b.c.rect[2])), 0];
      const over = others.filter((x) => bottomOf(x) <= top);
      const under = others.filter((x) => x.top >= bottom);
      const heights = group.map((b) => Math.max(b.height, high));
      const total = heights.reduce((a, b) => a + b, 0) + GAP * (group.length - 1);
      const room = () => {
        const ceiling = Math.max(0, ...over.filter((x) => across(x.c.rect, span)).map(bottomOf));
        const floor = Math.min(size, ...under.filter((x) => across(x.c.rect, span)).map((x) => x.top));
        return [ceiling + CLEAR, floor - CLEAR];
      };
      let short = total - (room()[1] - room()[0]);
      const lift = over.length ? Math.max(0, Math.min(short, Math.min(...over.map((x) => x.top)) - GAP)) : 0;
      for (const x of over) x.top -= lift;
      short -= lift;
      const drop = under.length ? Math.max(0, Math.min(short, size - Math.max(...under.map(bottomOf)) - GAP)) : 0;
      for (const x of under) x.top += drop;
      short -= drop;
      if (short > 0) {
        size += short;
        for (const x of under) x.top += short;
      }
      const [from, to] = room();
      let y = Math.max(from, Math.min(to - total, (top + bottom - total) / 2));
      group.forEach((b, i) => {
        b.top = y;
        b.height = heights[i];
        y += heights[i] + GAP;
      });
    }
    for (const x of controls) {
      x.el.style.top = `${x.top}px`;
      x.el.style.height = `${x.height}px`;
    }
    form.client.style.height = `${size}px`;
    return size - form.design.size[1];
  }

  function restoreDesign(form) {
    for (const c of form.design.controls) {
      const el = inside.control(form.name, c.name, c.index);
      el.style.top = `${c.rect[1]}px`;
      el.style.height = `${c.rect[3]}px`;
    }
    form.client.style.height = `${form.design.size[1]}px`;
  }

  function arrange(form, size) {
    if (!coarse.matches) {
      if (form.name !== 'frmMain') restoreDesign(form);
      return null;
    }
    if (form.name === 'frmMain') {
      syncTray();
      return arrangeTable(form, size);
    }
    // Everything else as large as the screen allows, up to its design size,
    // in the middle of the screen: a message's text then stays readable. The
    // buttons grown for the scale can make the window taller, and so the
    // scale smaller: it is fitted again to the taller window.
    const [w, h] = [size[0], size[1] - (form.client.offsetHeight - form.design.size[1])];
    const first = fitted(form, [w, h], viewport());
    const place = fitted(form, [w, h + growButtons(form, first.scale)], viewport());
    growButtons(form, place.scale);
    return place;
  }

  function applyMode() {
    root.classList.toggle('touch', coarse.matches);
    syncTray();
    inside.layoutAll();
  }

  inside.watch((what, detail) => {
    if (what === 'layout') {
      if (coarse.matches && !inside.isShown('frmMain')) {
        const [vw, vh] = viewport();
        const a = link();
        if (a) placeLink(vw - EDGE, vh - a.offsetHeight - EDGE, a.offsetHeight);
      }
      return;
    }
    if (what === 'playHelp') help = detail;
    if (coarse.matches) syncTray();
    // A table shown or gone changes the layout of everything.
    if ((what === 'shown' || what === 'hidden' || what === 'destroyed') && coarse.matches) inside.layoutAll();
  });
  coarse.addEventListener('change', applyMode);
  root.classList.toggle('touch', coarse.matches);
  inside.arrange(arrange);
})();
