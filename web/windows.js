// The game's windows on the page: built from their design, shown and
// hidden, placed in the viewport and stacked, a modal one blocking the
// others. A window or control the design lacks is a fault of the caller,
// never one to skip in silence.
(function () {
  'use strict';

  const parts = globalThis.TrevantaPageParts ??= {};
  const FORMS = globalThis.TrevantaDesign.forms;
  const tell = (what, detail) => parts.tell(what, detail);

  const TITLE_LINE = globalThis.TrevantaDesign.titleLine;

  const preloaded = new Map(); // window background pictures, by address
  const forms = new Map(); // name -> { name, serial, design, shown, modal, ready, scale, controls, win, client }
  let stage = null;
  let overlay = null;

  // The windows' pictures are fetched and decoded while the program itself
  // loads, so that a window's first frame already has its picture.
  function prepare() {
    stage = document.getElementById('stage');
    for (const design of Object.values(FORMS)) {
      if (!design.picture) continue;
      const picture = new Image();
      parts.widgets.setPicture(picture, design.picture).catch(() => {});
      preloaded.set(design.picture, picture);
    }
  }

  // ---- building --------------------------------------------------------------------
  function create(name, serial) {
    destroy(name);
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
      bar.appendChild(parts.widgets.closeBox(() => parts.input.post(form, '', -1)));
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
      const ready = preloaded.get(design.picture);
      const picture = new Image();
      picture.className = 'form-picture';
      picture.alt = '';
      const decoded = parts.widgets.setPicture(picture, design.picture);
      if (ready && ready.complete && ready.naturalWidth > 0) client.prepend(picture);
      else decoded.then(() => client.prepend(picture)).catch(() => {});
    }
    for (const c of design.controls) {
      const el = parts.widgets.build(c);
      form.controls.set(`${c.name}/${c.index}`, el);
      client.appendChild(el);
      if (el.scrollBar) client.appendChild(el.scrollBar);
    }
    // A screen reader announces a message or a line by its text.
    const text = form.controls.get('lblMsg/-1');
    if (text) {
      text.id = `${name}-lblMsg`;
      win.setAttribute('aria-labelledby', text.id);
      // Orca reads the button that takes the focus, not the dialog around
      // it: the button tells what it confirms.
      const button = form.controls.get(`${parts.input.defaultButton(design)?.name}/-1`);
      if (button) button.setAttribute('aria-describedby', text.id);
    }
    win.appendChild(client);
    form.win = win;
    form.client = client;
    parts.input.wire(form);
    forms.set(name, form);
    tell('created', { form: name });
  }

  // A window not built (yet or any more) has no controls.
  function control(formName, name, index) {
    const design = FORMS[formName];
    if (!design || !design.controls.some((c) => c.name === name && c.index === index)) {
      throw new Error(`the design has no control ${formName}.${name}(${index})`);
    }
    const form = forms.get(formName);
    return form ? form.controls.get(`${name}/${index}`) : null;
  }

  // ---- placing -----------------------------------------------------------------------
  // Splash, title and table sit in the middle of the viewport, the modal
  // windows in the middle of the table. Windows keep their design size: a
  // viewport too small for them (a narrow window, or browser zoom) scrolls
  // the page, so that zooming in really makes the game larger. Where the
  // pointer is a finger, touch.js lays the windows out instead.

  // (form, [w, h], table) -> { scale, left, top } in page pixels, or null.
  let arranger = null;

  function layout(form) {
    const [w, h] = [form.win.offsetWidth, form.win.offsetHeight];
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
    for (const form of order) layout(form);
    sizeStage();
  }
  window.addEventListener('resize', layoutAll);

  function arrange(fn) {
    arranger = fn;
    layoutAll();
  }

  // ---- showing and stacking -------------------------------------------------------
  let focusBeforeModal = null;

  const modal = () => [...forms.values()].find((f) => f.shown && f.modal) || null;

  // A modal window that takes the keys makes the others inert; one that
  // leaves them (a talk window) only keeps the pointer off them, and the
  // game takes no input from them meanwhile.
  function updateModality() {
    const top = modal();
    for (const form of forms.values()) {
      if (form.shown) form.win.inert = Boolean(top) && top.takesKeys && form !== top;
    }
    if (top) {
      if (!overlay) {
        overlay = document.createElement('div');
        overlay.className = 'modal-overlay';
      }
      stage.insertBefore(overlay, top.win);
    } else if (overlay) {
      overlay.remove();
    }
  }

  function show(name, asModal, takesKeys = true) {
    const form = forms.get(name);
    if (!form) return;
    if (asModal && takesKeys && document.activeElement && document.activeElement !== document.body) {
      focusBeforeModal = document.activeElement;
    }
    form.modal = asModal;
    form.takesKeys = takesKeys;
    // A window that leaves the keys is no dialog to a screen reader: a
    // picture with its line, which the game has said.
    if (!takesKeys) form.win.setAttribute('role', 'figure');
    form.shown = true;
    // The splash the page painted before the game ran gives way to the
    // game's own windows.
    const early = document.getElementById('splash');
    if (early) early.remove();
    stage.appendChild(form.win);
    layout(form);
    sizeStage();
    updateModality();
    if (parts.input.defaultButton(form.design)) parts.input.arm(form);
    if (name === 'frmTitle' && globalThis.TrevantaOffline) globalThis.TrevantaOffline.keep();
    const focus = form.design.focus;
    if (focus) {
      const el = form.controls.get(`${focus}/-1`) || form.controls.get(`${focus}/0`);
      if (el) el.focus({ preventScroll: true });
    }
    tell('shown', { form: name });
  }

  function hide(name) {
    const form = forms.get(name);
    if (!form || !form.shown) return;
    form.shown = false;
    form.win.remove();
    updateModality();
    sizeStage();
    tell('hidden', { form: name });
  }

  function destroy(name) {
    const form = forms.get(name);
    if (!form) return;
    const wasModal = form.shown && form.modal && form.takesKeys;
    hide(name);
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

  function setCaption(name, text) {
    const form = forms.get(name);
    const caption = form && form.win.querySelector('.win-caption');
    if (caption) caption.textContent = text;
  }

  parts.windows = Object.freeze({
    TITLE_LINE,
    prepare,
    create,
    show,
    hide,
    destroy,
    setCaption,
    control,
    modal,
    isShown: (name) => Boolean(forms.get(name) && forms.get(name).shown),
    windowOf: (name) => (forms.get(name) ? forms.get(name).win : null),
    get: (name) => forms.get(name) || null,
    forget: () => forms.clear(),
    arrange,
    layoutAll,
  });
})();
