// The page around the game: it draws the five windows from their design,
// queues the player's clicks and keys for the game to handle from inside its
// own waits, lets the game sleep without spinning, allows one game per
// browser, and shows the line that says the game has ended.
//
// The game itself (the engine and its ports, compiled to WebAssembly) calls
// in through globalThis.TrevantaPage; it never runs from an event listener.
(function () {
  'use strict';

  // ---- design values ------------------------------------------------------
  // Places and sizes in twips (15 to a pixel), colours as &H00BBGGRR&, fonts
  // in points as designed; all turned into CSS pixels here.
  const MINCHO = '"ＭＳ 明朝", serif';
  const PMINCHO = '"ＭＳ Ｐ明朝", serif';
  const PGOTHIC = '"ＭＳ Ｐゴシック", sans-serif';
  const TIMES = '"Times New Roman", serif';

  const SYSTEM_WINDOW = 0xFFFFFF;      // &H80000005&, as the desktop draws it
  const SYSTEM_WINDOW_TEXT = 0x000000; // &H80000008&
  const BUTTON_TEXT = 0x000000;        // a label's default text colour
  const BLUE = 0xFF0000;
  const WHITE = 0xFFFFFF;
  const BLACK = 0x000000;
  const RED = 0x0000FF;

  const px = (twips) => Math.floor(twips / 15);
  const fontPx = (points) => Math.round(points * 4 / 3);
  const css = (bgr) => {
    const r = bgr & 0xFF, g = (bgr >> 8) & 0xFF, b = (bgr >> 16) & 0xFF;
    return `rgb(${r}, ${g}, ${b})`;
  };

  // kind: label | button | list | picture | shape
  function label(name, index, rect, o) { return Object.assign({ kind: 'label', name, index, rect }, o); }
  function button(name, rect, font, caption) { return { kind: 'button', name, index: -1, rect, font, caption }; }

  const blueBox = (font, caption) => ({ back: BLUE, fore: WHITE, border: 'sunken', align: 'center', font, caption });
  const plain = (font, caption, border, align) =>
    ({ back: null, fore: SYSTEM_WINDOW_TEXT, border, align, font, caption });

  function tableControls() {
    const controls = [];
    const panels = [[240, 240], [6240, 240], [6240, 3240], [240, 3240]];
    const designNames = ['COM1', 'COM2', 'COM3', 'PLAYER'];
    panels.forEach(([x, y], seat) => {
      const red = seat % 2 === 1;
      controls.push({ kind: 'shape', name: 'shpTeam', index: seat, rect: [x, y, 255, 375],
                      border: BLACK, width: 1, fill: red ? RED : BLACK, accessibleName: red ? 'Red' : 'Black' });
      controls.push(label('lblName', seat, [x + 360, y, 1170, 375], blueBox([PGOTHIC, 12], designNames[seat])));
      controls.push({ kind: 'picture', name: 'picPlayer', index: seat, rect: [x, y + 480, 1530, 1530], focusable: true });
    });
    controls.push(label('lblPhase', -1, [2280, 600, 3615, 375],
                        { back: null, fore: BUTTON_TEXT, border: 'none', align: 'center', font: [MINCHO, 15.75],
                          caption: '123456のターン' }));
    [[2280, 1320], [4440, 1320], [4440, 3960], [2280, 3960]].forEach(([x, y], seat) => {
      controls.push(label('lblBafuda', seat, [x, y, 1455, 615],
                          { back: SYSTEM_WINDOW, fore: SYSTEM_WINDOW_TEXT, border: 'flat', align: 'center',
                            font: [MINCHO, 26.25], caption: '火13' }));
    });
    controls.push(label('lblLabel', 0, [2760, 2400, 975, 375], plain([MINCHO, 14.25], '台札', 'flat', 'center')));
    controls.push(label('lblLabel', 1, [4440, 2400, 975, 375], plain([MINCHO, 14.25], '切り札', 'flat', 'center')));
    controls.push(label('lblMark', 0, [2760, 2880, 975, 615], blueBox([MINCHO, 24], '火')));
    controls.push(label('lblMark', 1, [4440, 2880, 975, 615], blueBox([MINCHO, 24], '火')));
    controls.push(label('lblLabel', 2, [480, 5520, 1095, 375], plain([MINCHO, 14.25], '手札', 'none', 'center')));
    controls.push({ kind: 'list', name: 'lstTefuda', index: -1, rect: [480, 5880, 1095, 1770], font: [MINCHO, 14.25],
                    accessibleName: '手札' });
    controls.push(button('cmdOutput', [1800, 6960, 1935, 615], [PGOTHIC, 12], 'この札を出す'));
    controls.push(label('lblLabel', 3, [4920, 5880, 2535, 255], plain([MINCHO, 12], '現ラウンドの勝ち数', 'none', 'left')));
    controls.push(label('lblTeamData', 0, [4920, 6120, 2895, 375], blueBox([PGOTHIC, 12], 'Red 13 - 13 Black')));
    controls.push(label('lblLabel', 4, [4920, 6720, 2535, 255], plain([MINCHO, 12], 'チーム別得点', 'none', 'left')));
    controls.push(label('lblTeamData', 1, [4920, 6960, 2895, 375], blueBox([PGOTHIC, 12], 'Red 13 - 13 Black')));
    // The turn frame lies over the seat panel it encloses.
    controls.push({ kind: 'shape', name: 'shpPhase', index: -1, rect: [120, 120, 1815, 2295], border: RED, width: 3,
                    fill: null, accessibleName: 'ターン' });
    return controls;
  }

  const messageLabel = (rect) => label('lblMsg', -1, rect,
    { back: 0x800000, fore: WHITE, border: 'flat', align: 'left', font: [PMINCHO, 15.75], caption: '' });

  const FORMS = {
    frmInit: {
      size: [1455, 1935], back: 0x808080, titled: false, picture: 'splash.bmp',
      accessibleName: 'Project Kalverin Presents',
      controls: () => [
        { kind: 'shape', name: 'Shape1', index: -1, rect: [0, 0, 1455, 1935], border: SYSTEM_WINDOW_TEXT, width: 1,
          fill: null },
      ],
    },
    frmTitle: {
      size: [5835, 3675], back: 0xC0FFC0, titled: true, closeIndex: 0,
      controls: () => [
        label('lblTitle', -1, [120, 360, 5655, 615],
              { back: null, fore: BLUE, border: 'none', align: 'center', font: [PGOTHIC, 27.75], caption: '' }),
        label('lblVersion', -1, [2760, 960, 2295, 375],
              { back: null, fore: BLACK, border: 'none', align: 'right', font: [TIMES, 18], caption: 'Version 0.00' }),
        button('cmdStart', [1080, 1560, 3855, 495], [PGOTHIC, 14.25], 'ゲームを開始する'),
        button('cmdExit', [1080, 2160, 3855, 495], [PGOTHIC, 14.25], 'ゲームを終了する'),
        label('Label1', -1, [120, 2760, 5655, 495],
              { back: null, fore: BLACK, border: 'none', align: 'center', font: [TIMES, 18],
                caption: 'Project "Kalverin"' }),
        label('lblCopyright', -1, [120, 3120, 5655, 495],
              { back: null, fore: BLACK, border: 'none', align: 'center', font: [TIMES, 18],
                caption: 'Copyright (C) 2008 Kalverin' }),
      ],
      focus: 'cmdStart',
    },
    frmMain: {
      size: [8175, 7890], back: 0xC0FFC0, titled: true, closeIndex: 1, caption: 'Form1',
      controls: tableControls,
      focus: 'picPlayer',
    },
    frmMsg: {
      size: [6240, 3090], back: 0xC0FFFF, titled: false,
      controls: () => [
        messageLabel([240, 240, 5775, 2055]),
        button('Command1', [2160, 2400, 1815, 495], [PGOTHIC, 12], '確認'),
      ],
      focus: 'Command1',
    },
    frmTalkMsg: {
      size: [6045, 1905], back: 0xC0FFFF, titled: false,
      controls: () => [
        { kind: 'picture', name: 'picPlayer', index: -1, rect: [120, 120, 1530, 1530], focusable: false },
        messageLabel([1800, 480, 4095, 735]),
      ],
    },
  };

  const TITLE_LINE = 'トレヴァンタ！';

  // ---- input queue and sleeping ---------------------------------------------
  // Kinds as the game knows them (web/Page.h).
  const START = 1, EXIT = 2, CLOSE = 3, TEFUDA = 4, OUTPUT = 5, CONFIRM = 6;

  const queue = [];
  let waker = null;
  let ended = false;

  function post(kind, index, serial) {
    if (ended) return;
    queue.push({ kind, index, serial });
    if (waker) waker();
  }

  function sleep(ms) {
    if (queue.length > 0) return Promise.resolve();
    return new Promise((resolve) => {
      let timer = null;
      const wake = () => {
        if (timer !== null) clearTimeout(timer);
        waker = null;
        resolve();
      };
      waker = wake;
      if (ms >= 0) timer = setTimeout(wake, ms);
    });
  }

  // ---- building the windows ----------------------------------------------------
  const preloaded = new Map(); // window background pictures, by address
  const forms = new Map(); // name -> { win, client, serial, design, shown, modal, controls }
  let stage = null;
  let overlay = null;

  function applyFont(el, [face, points]) {
    el.style.fontFamily = face;
    el.style.fontSize = `${fontPx(points)}px`;
    el.style.fontWeight = 'bold';
  }

  function place(el, [left, top, width, height]) {
    el.style.left = `${px(left)}px`;
    el.style.top = `${px(top)}px`;
    el.style.width = `${px(width)}px`;
    el.style.height = `${px(height)}px`;
  }

  // A caption's line breaks come as CR LF; one break is one new line.
  const shownText = (text) => String(text).replace(/\r\n/g, '\n');

  function buildControl(form, c) {
    let el;
    switch (c.kind) {
      case 'label':
        el = document.createElement('div');
        el.className = `ctl label border-${c.border} align-${c.align}`;
        el.style.color = css(c.fore);
        el.style.backgroundColor = c.back === null ? 'transparent' : css(c.back);
        applyFont(el, c.font);
        el.textContent = shownText(c.caption);
        break;
      case 'button':
        el = document.createElement('button');
        el.type = 'button';
        el.className = 'ctl button';
        applyFont(el, c.font);
        el.textContent = c.caption;
        break;
      case 'list':
        el = document.createElement('div');
        el.className = 'ctl list';
        el.setAttribute('role', 'listbox');
        el.tabIndex = 0;
        applyFont(el, c.font);
        break;
      case 'picture':
        el = document.createElement('div');
        el.className = 'ctl picture';
        el.setAttribute('role', 'img');
        if (c.focusable) el.tabIndex = 0;
        break;
      case 'shape':
        el = document.createElement('div');
        el.className = 'ctl shape';
        el.style.borderColor = css(c.border);
        el.style.borderWidth = `${c.width}px`;
        el.style.backgroundColor = c.fill === null ? 'transparent' : css(c.fill);
        // A name needs a role to be read (and allowed) on a plain element.
        if (c.accessibleName) el.setAttribute('role', 'img');
        break;
      default:
        throw new Error(`unknown control kind ${c.kind}`);
    }
    el.dataset.control = c.name;
    if (c.index >= 0) el.dataset.index = String(c.index);
    if (c.accessibleName) el.setAttribute('aria-label', c.accessibleName);
    place(el, c.rect);
    return el;
  }

  function closeBox(form, index) {
    const box = document.createElement('button');
    box.type = 'button';
    box.className = 'win-close';
    box.setAttribute('data-close', '');
    box.setAttribute('aria-label', '閉じる');
    box.tabIndex = -1;
    box.innerHTML = '<svg viewBox="0 0 8 7" width="8" height="7" aria-hidden="true">' +
      '<path d="M0 0h2l2 2 2-2h2L5 3.5 8 7H6L4 5 2 7H0l3-3.5z"/></svg>';
    box.addEventListener('click', () => post(CLOSE, index, form.serial));
    return box;
  }

  function createForm(name, serial) {
    destroyForm(name);
    const design = FORMS[name];
    const form = { name, serial, design, shown: false, modal: false, controls: new Map(), win: null, client: null };

    const win = document.createElement('div');
    win.className = design.titled ? 'win titled' : 'win borderless';
    win.dataset.window = name;
    if (design.titled) {
      const bar = document.createElement('div');
      bar.className = 'win-title';
      const caption = document.createElement('span');
      caption.className = 'win-caption';
      caption.textContent = design.caption || TITLE_LINE;
      bar.appendChild(caption);
      bar.appendChild(closeBox(form, design.closeIndex));
      win.appendChild(bar);
      win.setAttribute('role', 'dialog');
      win.setAttribute('aria-label', TITLE_LINE);
    } else {
      win.setAttribute('role', name === 'frmInit' ? 'img' : 'alertdialog');
      if (design.accessibleName) win.setAttribute('aria-label', design.accessibleName);
    }

    const client = document.createElement('div');
    client.className = 'client';
    client.dataset.form = name;
    client.style.width = `${px(design.size[0])}px`;
    client.style.height = `${px(design.size[1])}px`;
    client.style.backgroundColor = css(design.back);
    if (design.picture) {
      // Fetched and decoded while the program itself was loading, so that
      // the window's first frame already has it.
      const ready = preloaded.get(design.picture);
      const picture = new Image();
      picture.className = 'form-picture';
      picture.alt = '';
      picture.src = design.picture;
      if (ready && ready.complete && ready.naturalWidth > 0) client.prepend(picture);
      else picture.decode().then(() => client.prepend(picture)).catch(() => {});
    }
    for (const c of design.controls()) {
      const el = buildControl(form, c);
      form.controls.set(`${c.name}/${c.index}`, el);
      client.appendChild(el);
    }
    // A screen reader announces a message or a line by its text.
    const text = form.controls.get('lblMsg/-1');
    if (text) {
      text.id = `${name}-lblMsg`;
      win.setAttribute('aria-labelledby', text.id);
    }
    win.appendChild(client);
    form.win = win;
    form.client = client;
    wireInput(form);
    forms.set(name, form);
    tell('created', { form: name });
  }

  function control(formName, name, index) {
    const form = forms.get(formName);
    return form ? form.controls.get(`${name}/${index}`) || null : null;
  }

  // ---- input from the player ---------------------------------------------------
  function wireInput(form) {
    const get = (name) => form.controls.get(`${name}/-1`);
    // A press on a control that takes no focus leaves the focus where it was,
    // as on the desktop (and selects no text).
    form.win.addEventListener('mousedown', (event) => {
      if (!event.target.closest('button, [tabindex="0"]')) event.preventDefault();
    });
    switch (form.name) {
      case 'frmTitle':
        get('cmdStart').addEventListener('click', () => post(START, 0, form.serial));
        get('cmdExit').addEventListener('click', () => post(EXIT, 0, form.serial));
        break;
      case 'frmMsg':
        get('Command1').addEventListener('click', () => confirmMessage(form));
        break;
      case 'frmMain': {
        const list = get('lstTefuda');
        const itemOf = (target) => {
          const item = target.closest('[role="option"]');
          return item && item.parentElement === list ? Array.prototype.indexOf.call(list.children, item) : -1;
        };
        // The mouse selects on the press, as a list box does; a finger on
        // the tap, so that a swipe can still scroll the list. A click that
        // no mouse press came before (a screen reader's activation) selects
        // too.
        let pressedByMouse = false;
        list.addEventListener('pointerdown', (event) => {
          if (event.pointerType === 'touch' || event.button !== 0) return;
          const index = itemOf(event.target);
          if (index < 0) return;
          pressedByMouse = true;
          post(TEFUDA, index, form.serial);
        });
        // The click of that same press comes in the task of its release.
        window.addEventListener('pointerup', () => {
          if (pressedByMouse) setTimeout(() => { pressedByMouse = false; }, 0);
        }, true);
        list.addEventListener('click', (event) => {
          if (pressedByMouse) {
            pressedByMouse = false;
            return;
          }
          const index = itemOf(event.target);
          if (index >= 0) post(TEFUDA, index, form.serial);
        });
        list.addEventListener('keydown', (event) => {
          const count = list.children.length;
          if (count === 0) return;
          const current = Array.prototype.findIndex.call(list.children,
            (item) => item.getAttribute('aria-selected') === 'true');
          let next = -1;
          if (event.key === 'ArrowDown') next = current < 0 ? 0 : Math.min(count - 1, current + 1);
          else if (event.key === 'ArrowUp') next = current < 0 ? 0 : Math.max(0, current - 1);
          else if (event.key === 'Home') next = 0;
          else if (event.key === 'End') next = count - 1;
          else return;
          event.preventDefault();
          post(TEFUDA, next, form.serial);
        });
        // The button stays focusable while unavailable, so that a screen
        // reader can say why; such a press does nothing.
        get('cmdOutput').addEventListener('click', (event) => {
          if (event.currentTarget.getAttribute('aria-disabled') !== 'true') post(OUTPUT, 0, form.serial);
        });
        break;
      }
      default:
        break;
    }
  }

  // A message cannot be confirmed by a press made before it could be read
  // (a double tap whose second half lands on the next message, a key held a
  // moment too long): the window takes 確認 only once it has been up a while.
  const MESSAGE_GUARD_MS = 300;

  function armMessage(form) {
    form.win.removeAttribute('data-ready');
    setTimeout(() => {
      form.ready = true;
      form.win.dataset.ready = '';
    }, MESSAGE_GUARD_MS / timeDivisor());
  }

  function confirmMessage(form) {
    if (form.shown && form.ready) post(CONFIRM, 0, form.serial);
  }

  // Return confirms the message window wherever the focus is.
  window.addEventListener('keydown', (event) => {
    const message = forms.get('frmMsg');
    if (!message || !message.shown || event.key !== 'Enter' || event.isComposing) return;
    event.preventDefault();
    if (!event.repeat) confirmMessage(message);
  });

  // Browsers start sound only after a gesture of the player; every gesture
  // offers it to the audio layer, which starts once.
  function unlockAudio() {
    const audio = globalThis.TrevantaAudio;
    if (ended || !audio || typeof audio.unlock !== 'function') return;
    try {
      const started = audio.unlock();
      if (started && typeof started.catch === 'function') started.catch(() => {});
    } catch (e) { /* the game goes on silent */ }
  }
  for (const type of ['keydown', 'pointerdown', 'pointerup', 'click']) {
    window.addEventListener(type, unlockAudio, true);
  }

  // ---- showing windows ---------------------------------------------------------
  // Splash, title and table sit in the middle of the viewport, the modal
  // windows in the middle of the table. Windows keep their design size: a
  // viewport too small for them (a narrow window, or browser zoom) scrolls
  // the page, so that zooming in really makes the game larger. Where the
  // pointer is a finger, touch.js lays the windows out instead.
  function outerSize(form) {
    return [form.win.offsetWidth, form.win.offsetHeight];
  }

  // (form, [w, h], table) -> { scale, left, top } in page pixels, or null.
  let arranger = null;

  function layoutForm(form) {
    const [w, h] = outerSize(form);
    const table = forms.get('frmMain');
    const onTable = form.modal && table && table.shown ? table : null;
    let place = arranger ? arranger(form, [w, h], onTable) : null;
    if (!place) {
      const view = { left: window.scrollX, top: window.scrollY, width: window.innerWidth, height: window.innerHeight };
      let box = view;
      if (onTable) {
        // The part of the table in sight.
        const r = onTable.win.getBoundingClientRect();
        const left = Math.max(view.left, r.left + view.left);
        const top = Math.max(view.top, r.top + view.top);
        box = {
          left, top,
          width: Math.min(view.left + view.width, r.right + view.left) - left,
          height: Math.min(view.top + view.height, r.bottom + view.top) - top,
        };
      }
      place = {
        scale: 1,
        left: box.left + Math.max(0, (box.width - w) / 2),
        top: box.top + Math.max(0, (box.height - h) / 2),
      };
    }
    form.scale = place.scale;
    form.win.style.setProperty('--scale', String(place.scale));
    form.win.style.transform = place.scale !== 1 ? `scale(${place.scale})` : '';
    form.win.style.left = `${Math.round(place.left)}px`;
    form.win.style.top = `${Math.round(place.top)}px`;
  }

  // The page is as large as the windows on it, so that it scrolls to them.
  function sizeStage() {
    if (!stage) return;
    let right = 0;
    let bottom = 0;
    for (const form of forms.values()) {
      if (!form.shown) continue;
      const scale = form.scale || 1;
      right = Math.max(right, form.win.offsetLeft + form.win.offsetWidth * scale);
      bottom = Math.max(bottom, form.win.offsetTop + form.win.offsetHeight * scale);
    }
    stage.style.width = `${Math.ceil(right)}px`;
    stage.style.height = `${Math.ceil(bottom)}px`;
    tell('layout', {});
  }

  function layoutAll() {
    // The table first: the modal windows are centred on it.
    const order = [...forms.values()].filter((f) => f.shown).sort((a, b) => Number(a.modal) - Number(b.modal));
    for (const form of order) layoutForm(form);
    sizeStage();
  }
  window.addEventListener('resize', layoutAll);

  let focusBeforeModal = null;

  function updateModality() {
    const modal = [...forms.values()].find((f) => f.shown && f.modal);
    for (const form of forms.values()) {
      if (form.shown) form.win.inert = Boolean(modal) && form !== modal;
    }
    if (modal) {
      if (!overlay) {
        overlay = document.createElement('div');
        overlay.className = 'modal-overlay';
      }
      stage.insertBefore(overlay, modal.win);
    } else if (overlay) {
      overlay.remove();
    }
  }

  function showForm(name, modal) {
    const form = forms.get(name);
    if (!form) return;
    if (modal && document.activeElement && document.activeElement !== document.body) {
      focusBeforeModal = document.activeElement;
    }
    form.modal = modal;
    form.shown = true;
    stage.appendChild(form.win);
    layoutForm(form);
    sizeStage();
    updateModality();
    if (name === 'frmMsg') armMessage(form);
    const focus = form.design.focus;
    if (focus) {
      const el = form.controls.get(`${focus}/-1`) || form.controls.get(`${focus}/0`);
      if (el) el.focus({ preventScroll: true });
    }
    tell('shown', { form: name });
  }

  function hideForm(name) {
    const form = forms.get(name);
    if (!form || !form.shown) return;
    form.shown = false;
    form.win.remove();
    updateModality();
    sizeStage();
    tell('hidden', { form: name });
  }

  function destroyForm(name) {
    const form = forms.get(name);
    if (!form) return;
    const wasModal = form.shown && form.modal;
    hideForm(name);
    forms.delete(name);
    if (wasModal && focusBeforeModal) {
      if (focusBeforeModal.isConnected) focusBeforeModal.focus({ preventScroll: true });
      focusBeforeModal = null;
    }
    tell('destroyed', { form: name });
  }

  // ---- pictures ----------------------------------------------------------------
  // The game joins folder and file name as the desktop does, which can give
  // "data//x.jpg"; an address with an empty segment names another resource.
  const cleanPath = (path) => String(path).replace(/\/{2,}/g, '/');

  function loadPicture(formName, name, index, path) {
    const box = control(formName, name, index);
    if (!box) return;
    // A file that is missing or cannot be decoded leaves the box empty, and
    // a later load replaces an earlier one still on its way.
    const token = {};
    box._picture = token;
    box.replaceChildren();
    const picture = new Image();
    picture.alt = '';
    picture.src = cleanPath(path);
    picture.decode().then(() => {
      if (box._picture === token) box.appendChild(picture);
    }).catch(() => {});
  }

  // ---- the list --------------------------------------------------------------------
  function clearList(formName, name) {
    const list = control(formName, name, -1);
    if (list) list.replaceChildren();
    tell('list', { form: formName, name });
  }

  function addListItem(formName, name, text) {
    const list = control(formName, name, -1);
    if (!list) return;
    const item = document.createElement('div');
    item.setAttribute('role', 'option');
    item.setAttribute('aria-selected', 'false');
    item.textContent = text;
    list.appendChild(item);
    tell('list', { form: formName, name });
  }

  function selectListItem(formName, name, index) {
    const list = control(formName, name, -1);
    if (!list) return;
    Array.prototype.forEach.call(list.children, (item, i) => {
      item.setAttribute('aria-selected', i === index ? 'true' : 'false');
    });
    const selected = index >= 0 ? list.children[index] : null;
    if (selected) {
      // Keep it in sight, as a list box scrolls to its selection.
      if (selected.offsetTop < list.scrollTop) list.scrollTop = selected.offsetTop;
      else if (selected.offsetTop + selected.offsetHeight > list.scrollTop + list.clientHeight) {
        list.scrollTop = selected.offsetTop + selected.offsetHeight - list.clientHeight;
      }
    }
    tell('list', { form: formName, name });
  }

  // ---- what the game does, for the page's other scripts ----------------------
  // The screen reader's announcements (a11y.js) and the touch tray (touch.js)
  // follow the game through these notes rather than through the DOM.
  const watchers = [];
  function tell(what, detail) {
    for (const watcher of watchers) {
      try { watcher(what, detail); } catch (e) { console.error(e); }
    }
  }

  // ---- the end, and the one game at a time ---------------------------------------------
  let releaseLock = null;

  function showOnly(element) {
    document.body.replaceChildren(element);
  }

  function endGame() {
    ended = true;
    queue.length = 0;
    forms.clear();
    const line = document.createElement('div');
    line.id = 'ended';
    const text = document.createElement('p');
    text.textContent = 'ゲームを終了しました。';
    const restart = document.createElement('a');
    restart.id = 'restart';
    restart.href = location.pathname + location.search;
    restart.textContent = 'ゲームを開始する';
    line.append(text, restart);
    showOnly(line);
    // Another tab may start the game now.
    if (releaseLock) releaseLock();
    releaseLock = null;
  }

  function refuseSecondGame() {
    const line = document.createElement('p');
    line.id = 'already-open';
    line.textContent = 'トレヴァンタ！はほかのタブで開いています。';
    showOnly(line);
  }

  function timeDivisor() {
    const test = globalThis.TREVANTA_TEST;
    const divisor = test ? Number(test.timeDivisor) : 1;
    return Number.isFinite(divisor) && divisor >= 1 ? Math.floor(divisor) : 1;
  }

  globalThis.TrevantaPage = Object.freeze({
    createForm,
    showForm,
    hideForm,
    destroyForm,
    setFormCaption(formName, text) {
      const form = forms.get(formName);
      const caption = form && form.win.querySelector('.win-caption');
      if (caption) caption.textContent = text;
    },
    setCaption(formName, name, index, text) {
      const el = control(formName, name, index);
      if (!el) return;
      el.textContent = shownText(text);
      tell('caption', { form: formName, name, index, text: el.textContent });
    },
    setAccessibleName(formName, name, index, text) {
      const el = control(formName, name, index);
      if (el) el.setAttribute('aria-label', text);
    },
    setVisible(formName, name, index, visible) {
      const el = control(formName, name, index);
      if (!el) return;
      const was = !el.hidden;
      el.hidden = !visible;
      tell('visible', { form: formName, name, index, visible, was });
    },
    setEnabled(formName, name, index, enabled) {
      const el = control(formName, name, index);
      if (!el) return;
      // Buttons too stay focusable when unavailable (their handlers check).
      if (enabled) el.removeAttribute('aria-disabled');
      else el.setAttribute('aria-disabled', 'true');
      tell('enabled', { form: formName, name, index, enabled });
    },
    setBackColor(formName, name, index, bgr) {
      const el = control(formName, name, index);
      if (!el) return;
      el.style.backgroundColor = css(bgr);
      tell('backColor', { form: formName, name, index, bgr });
    },
    moveControl(formName, name, index, left, top) {
      const el = control(formName, name, index);
      if (!el) return;
      el.style.left = `${left}px`;
      el.style.top = `${top}px`;
    },
    loadPicture,
    clearList,
    addListItem,
    selectListItem,
    timeDivisor,
    sleep,
    takeInput: () => queue.shift() || null,
    endGame,
  });

  // For the page's own scripts (loaded after this one), never for the game.
  globalThis.TrevantaPageInside = Object.freeze({
    watch(fn) { watchers.push(fn); },
    control,
    isShown: (name) => Boolean(forms.get(name) && forms.get(name).shown),
    windowOf: (name) => (forms.get(name) ? forms.get(name).win : null),
    post(formName, kind, index) {
      const form = forms.get(formName);
      if (form) post(kind, index, form.serial);
    },
    kinds: Object.freeze({ TEFUDA, OUTPUT }),
    arrange(fn) { arranger = fn; layoutAll(); },
    layoutAll,
  });

  // ---- start -----------------------------------------------------------------------
  function startGame() {
    stage = document.getElementById('stage');
    for (const design of Object.values(FORMS)) {
      if (!design.picture) continue;
      const picture = new Image();
      picture.src = design.picture;
      picture.decode().catch(() => {});
      preloaded.set(design.picture, picture);
    }
    // The fonts are small; asking for them now has them ready by the title.
    if (document.fonts && document.fonts.load) {
      for (const face of [MINCHO, PMINCHO, PGOTHIC, TIMES]) {
        document.fonts.load(`bold 16px ${face}`, TITLE_LINE).catch(() => {});
      }
    }
    globalThis.createTrevanta();
  }

  // One game per browser: a second tab of the page shows one line instead.
  // The lock goes with the tab that holds it, however that tab ends.
  function claimAndStart() {
    const locks = navigator.locks;
    if (!locks || typeof locks.request !== 'function') {
      startGame();
      return;
    }
    locks.request('trevanta-game', { ifAvailable: true }, (lock) => {
      if (!lock) {
        refuseSecondGame();
        return undefined;
      }
      return new Promise((release) => {
        releaseLock = release;
        startGame();
      });
    }).catch(() => { if (!stage) startGame(); });
  }

  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', claimAndStart);
  else claimAndStart();
})();
