// The page around the game: it draws the five windows from their design,
// queues the player's clicks and keys for the game to handle from inside its
// own waits, lets the game sleep without spinning, allows one game per
// browser, and shows the line that says the game has ended.
//
// The game itself (the engine and its ports, compiled to WebAssembly) calls
// in through globalThis.TrevantaPage; it never runs from an event listener.
(function () {
  'use strict';

  // ---- design -------------------------------------------------------------
  // The windows as designed (design/*.json), already in CSS pixels and CSS
  // colours: the site's design.js is generated from them when it is built.
  const DESIGN = globalThis.TrevantaDesign;
  const FORMS = DESIGN.forms;
  // The close box's input index of each titled window (web/Page.h).
  const CLOSE_INDEX = { frmTitle: 0, frmMain: 1 };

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

  function applyFont(el, font) {
    el.style.fontFamily = font.family;
    el.style.fontSize = `${font.px}px`;
    el.style.fontWeight = 'bold';
  }

  function place(el, [left, top, width, height]) {
    el.style.left = `${left}px`;
    el.style.top = `${top}px`;
    el.style.width = `${width}px`;
    el.style.height = `${height}px`;
  }

  // A caption's line breaks come as CR LF; one break is one new line.
  const shownText = (text) => String(text).replace(/\r\n/g, '\n');

  function buildControl(form, c) {
    let el;
    switch (c.kind) {
      case 'label':
        el = document.createElement('div');
        el.className = `ctl label border-${c.border} align-${c.align}`;
        el.style.color = c.fore;
        el.style.backgroundColor = c.back === null ? 'transparent' : c.back;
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
        if (c.tabStop) el.tabIndex = 0;
        break;
      case 'shape':
        el = document.createElement('div');
        el.className = 'ctl shape';
        el.style.borderColor = c.borderColor;
        el.style.borderWidth = `${c.borderWidth}px`;
        el.style.backgroundColor = c.fill === null ? 'transparent' : c.fill;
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
      bar.appendChild(closeBox(form, CLOSE_INDEX[name]));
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
    client.style.width = `${design.size[0]}px`;
    client.style.height = `${design.size[1]}px`;
    client.style.backgroundColor = design.back;
    if (design.picture) {
      // Fetched and decoded while the program itself was loading, so that
      // the window's first frame already has it.
      const ready = preloaded.get(design.picture);
      const picture = new Image();
      picture.className = 'form-picture';
      picture.alt = '';
      const decoded = setPicture(picture, design.picture);
      if (ready && ready.complete && ready.naturalWidth > 0) client.prepend(picture);
      else decoded.then(() => client.prepend(picture)).catch(() => {});
    }
    for (const c of design.controls) {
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

  // A window or control the design lacks is a fault of the caller, never one
  // to skip in silence. A window not built (yet or any more) has no controls.
  function checkName(formName, name, index) {
    const design = FORMS[formName];
    if (!design || !design.controls.some((c) => c.name === name && c.index === index)) {
      throw new Error(`the design has no control ${formName}.${name}(${index})`);
    }
  }

  function control(formName, name, index) {
    checkName(formName, name, index);
    const form = forms.get(formName);
    return form ? form.controls.get(`${name}/${index}`) : null;
  }

  // ---- input from the player ---------------------------------------------------
  function wireInput(form) {
    const get = (name) => {
      checkName(form.name, name, -1);
      return form.controls.get(`${name}/-1`);
    };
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
  const MESSAGE_GUARD_MS = DESIGN.messageGuardMs;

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
    // The splash the page painted before the game ran gives way to the
    // game's own windows.
    const early = document.getElementById('splash');
    if (early) early.remove();
    stage.appendChild(form.win);
    layoutForm(form);
    sizeStage();
    updateModality();
    if (name === 'frmMsg') armMessage(form);
    if (name === 'frmTitle' && globalThis.TrevantaOffline) globalThis.TrevantaOffline.keep();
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
      // Only a focus the window took (or lost with it) goes back: one the
      // player has moved since, to 遊び方 say, stays where it is.
      const lost = !document.activeElement || document.activeElement === document.body;
      if (lost && focusBeforeModal.isConnected) focusBeforeModal.focus({ preventScroll: true });
      focusBeforeModal = null;
    }
    tell('destroyed', { form: name });
  }

  // ---- pictures ----------------------------------------------------------------
  // The game joins folder and file name as the desktop does, which can give
  // "data//x.jpg"; an address with an empty segment names another resource.
  const cleanPath = (path) => String(path).replace(/\/{2,}/g, '/');

  // Beside each picture lie larger drawings of it, "x@2x.jpg" and so on, for
  // screens with more device pixels to a pixel; the browser picks one, and
  // the plain file stands in for one that fails. Resolves once decoded.
  function setPicture(picture, path) {
    const inSet = (address) => address.replace(/[\s,]/g, encodeURIComponent);
    const larger = (scale) => `${inSet(path.replace(/(\.[^./]*)?$/, `@${scale}x$1`))} ${scale}x`;
    picture.srcset = [`${inSet(path)} 1x`, ...DESIGN.largerScales.map(larger)].join(', ');
    picture.src = path;
    return picture.decode().catch((failure) => {
      if (picture.currentSrc === new URL(inSet(path), document.baseURI).href) throw failure;
      // Named as the only choice: without a srcset Chromium would keep the
      // failed choice's density and show the plain file a third of its size.
      picture.srcset = `${inSet(path)} 1x`;
      return picture.decode();
    });
  }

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
    setPicture(picture, cleanPath(path)).then(() => {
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
    // The page asked for the program ahead (index.html); taking it, though
    // this tab will not run it, spares the browser's warning of a preload
    // left unused.
    fetch('trevanta.wasm', { credentials: 'same-origin' }).catch(() => {});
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
    setReading(formName, name, index, before, empty) {
      const el = control(formName, name, index);
      if (!el) return;
      if (before) el.dataset.readBefore = before;
      else delete el.dataset.readBefore;
      if (empty) el.dataset.readEmpty = empty;
      else delete el.dataset.readEmpty;
    },
    // What happens in the game, and why the play button is off, for the
    // screen-reader layer (a11y.js); the game makes the words.
    tellGame(kind, mine, lines) { tell('game', { kind, mine, lines }); },
    setPlayHelp(why, refused, reading) { tell('playHelp', { why, refused, reading }); },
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
    setBackColor(formName, name, index, colour) {
      const el = control(formName, name, index);
      if (!el) return;
      el.style.backgroundColor = colour;
      tell('backColor', { form: formName, name, index, colour });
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
      setPicture(picture, design.picture).catch(() => {});
      preloaded.set(design.picture, picture);
    }
    // The fonts are small; asking for them now has them ready by the title.
    if (document.fonts && document.fonts.load) {
      for (const face of DESIGN.faces) {
        document.fonts.load(`bold 16px ${face}`, TITLE_LINE).catch(() => {});
      }
    }
    globalThis.createTrevanta();
  }

  // A newer build of the program, fetched in the background during an
  // earlier visit, takes over at a start, never during a match.
  function startCurrentBuild() {
    const offline = globalThis.TrevantaOffline;
    if (!offline) {
      startGame();
      return;
    }
    offline.takeNewerBuild().then(startGame);
  }

  // One game per browser: a second tab of the page shows one line instead.
  // The lock goes with the tab that holds it, however that tab ends.
  function claimAndStart() {
    const locks = navigator.locks;
    if (!locks || typeof locks.request !== 'function') {
      startCurrentBuild();
      return;
    }
    locks.request('trevanta-game', { ifAvailable: true }, (lock) => {
      if (!lock) {
        refuseSecondGame();
        return undefined;
      }
      return new Promise((release) => {
        releaseLock = release;
        startCurrentBuild();
      });
    }).catch(() => { if (!stage) startCurrentBuild(); });
  }

  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', claimAndStart);
  else claimAndStart();
})();
