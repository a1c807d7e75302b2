// The game laid out for a finger, when the primary pointer is coarse (a
// phone, a tablet): the table fills the screen's width when upright and its
// height on its side, and the hand is also shown beside it as a tray of
// large cards with its own play button. The tray is a second view of 手札:
// a tap on a card is the same input as a click on that card in the list,
// and it shows what the list and 「この札を出す」 show.
// Without a coarse pointer nothing here changes the page.
(function () {
  'use strict';

  const inside = globalThis.TrevantaPageInside;
  if (!inside) return;

  const coarse = window.matchMedia('(pointer: coarse)');
  const root = document.documentElement;
  const MIN_TRAY_WIDTH = 240; // three cards a row beside the table
  const EDGE = 4;

  // ---- the tray ---------------------------------------------------------------------
  const tray = document.createElement('div');
  tray.id = 'tray';
  tray.hidden = true;
  // Screen readers have 手札 itself; the tray is its large copy for a finger.
  tray.setAttribute('role', 'group');
  const table = globalThis.TrevantaDesign.forms.frmMain.controls;
  const designOf = (name) => table.find((c) => c.name === name);
  tray.setAttribute('aria-label', `${designOf('lstTefuda').accessibleName}（タッチ用）`);
  const cards = document.createElement('div');
  cards.className = 'tray-cards';
  const play = document.createElement('button');
  play.type = 'button';
  play.className = 'tray-play';
  play.textContent = designOf('cmdOutput').caption;
  tray.append(cards, play);
  document.body.appendChild(tray);

  cards.addEventListener('click', (event) => {
    const card = event.target.closest('.tray-card');
    if (!card || !tray.contains(card)) return;
    inside.post('frmMain', 'lstTefuda', Array.prototype.indexOf.call(cards.children, card));
  });
  // Whether the button takes the press is the game's to decide, as for 「この札を出す」.
  play.addEventListener('click', () => inside.post('frmMain', 'cmdOutput', -1));

  const link = () => document.getElementById('rules-link');

  // Copies the hand, its selection and the button's state from the table.
  function syncTray() {
    const showing = coarse.matches && inside.isShown('frmMain');
    tray.hidden = !showing;
    if (!showing) return;
    const list = inside.control('frmMain', 'lstTefuda', -1);
    const button = inside.control('frmMain', 'cmdOutput', -1);
    const items = list ? [...list.children] : [];
    const count = cards.children.length;
    while (cards.children.length > items.length) cards.lastElementChild.remove();
    while (cards.children.length < items.length) {
      const card = document.createElement('button');
      card.type = 'button';
      card.className = 'tray-card';
      cards.appendChild(card);
    }
    items.forEach((item, i) => {
      const card = cards.children[i];
      if (card.textContent !== item.textContent) card.textContent = item.textContent;
      card.setAttribute('aria-pressed', item.getAttribute('aria-selected') === 'true' ? 'true' : 'false');
    });
    const lit = Boolean(button) && button.getAttribute('aria-disabled') !== 'true';
    if (lit) play.removeAttribute('aria-disabled');
    else play.setAttribute('aria-disabled', 'true');
    // No input while 手札 takes none: under a modal window, or with the list off.
    tray.inert = inside.isShown('frmMsg') || inside.isShown('frmTalkMsg')
      || (Boolean(list) && list.getAttribute('aria-disabled') === 'true');
    // A hand dealt or shortened can change the tray's rows, and with them
    // the room left for the table.
    if (cards.children.length !== count) inside.layoutAll();
  }

  // ---- the layout ----------------------------------------------------------------------
  const viewport = () => [window.innerWidth, window.innerHeight];

  function fitted([w, h], [vw, vh]) {
    const scale = Math.min(1, vw / w, vh / h);
    return { scale, left: (vw - w * scale) / 2, top: (vh - h * scale) / 2 };
  }

  function placeLink(left, top, width) {
    const a = link();
    if (!a) return;
    a.style.left = `${Math.round(left + width - a.offsetWidth)}px`;
    a.style.top = `${Math.round(top)}px`;
  }

  // The table and, beside it, the tray (and the 遊び方 link above the tray).
  function arrangeTable([w, h]) {
    const [vw, vh] = viewport();
    const a = link();
    const linkHeight = a ? a.offsetHeight + EDGE : 0;
    if (vh >= vw) {
      Object.assign(tray.style, { left: '0px', width: `${vw}px`, height: '', top: '' });
      const trayHeight = tray.offsetHeight;
      const scale = Math.min(vw / w, (vh - trayHeight - linkHeight) / h);
      tray.style.top = `${vh - trayHeight}px`;
      placeLink(0, vh - trayHeight - linkHeight, vw - EDGE);
      return { scale, left: (vw - w * scale) / 2, top: 0 };
    }
    let scale = vh / h;
    if (vw - w * scale < MIN_TRAY_WIDTH) scale = (vw - MIN_TRAY_WIDTH) / w;
    const tableWidth = w * scale;
    Object.assign(tray.style, {
      left: `${tableWidth}px`, width: `${vw - tableWidth}px`, top: `${linkHeight}px`, height: `${vh - linkHeight}px`,
    });
    placeLink(tableWidth, EDGE, vw - tableWidth - EDGE);
    return { scale, left: 0, top: (vh - h * scale) / 2 };
  }

  function arrange(form, size) {
    if (!coarse.matches) return null;
    if (form.name === 'frmMain') {
      syncTray();
      return arrangeTable(size);
    }
    // Everything else as large as the screen allows, up to its design size,
    // in the middle of the screen: a message's text then stays readable.
    return fitted(size, viewport());
  }

  function applyMode() {
    root.classList.toggle('touch', coarse.matches);
    syncTray();
    inside.layoutAll();
  }

  inside.watch((what) => {
    if (what === 'layout') {
      if (coarse.matches && !inside.isShown('frmMain')) {
        const [vw, vh] = viewport();
        const a = link();
        if (a) placeLink(0, vh - a.offsetHeight - EDGE, vw - EDGE);
      }
      return;
    }
    if (coarse.matches) syncTray();
    // A table shown or gone changes the layout of everything.
    if ((what === 'shown' || what === 'hidden' || what === 'destroyed') && coarse.matches) inside.layoutAll();
  });
  coarse.addEventListener('change', applyMode);
  root.classList.toggle('touch', coarse.matches);
  inside.arrange(arrange);
})();
