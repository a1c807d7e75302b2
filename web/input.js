// The player's clicks and keys, queued for the game to take from inside its
// own waits, and the game's sleep, which any input ends early.
//
// Every input is one record in the design's names: the window, the control
// ('' for the window's close box), the item or array index (-1 for none) and
// the showing of the window it was given to. Whether the control takes it
// (an unavailable button, a list that takes none) is the game's to decide.
(function () {
  'use strict';

  const parts = globalThis.TrevantaPageParts ??= {};

  const queue = [];
  let waker = null;
  let stopped = false;

  // `form` is the window as windows.js keeps it.
  function post(form, control, index) {
    if (stopped || !form) return;
    queue.push({ form: form.name, control, index, serial: form.serial });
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

  const take = () => queue.shift() || null;

  // The game has ended: nothing more is queued.
  function stop() {
    stopped = true;
    queue.length = 0;
  }

  // ---- the default button ------------------------------------------------------
  // The button Return presses, as the design marks it.
  const defaultButton = (design) => design.controls.find((c) => c.kind === 'button' && c.default) || null;

  // A default button cannot be pressed by a press made before its window
  // could be read (a double tap whose second half lands on the next message,
  // a key held a moment too long): it takes presses once the window has been
  // up a while.
  function arm(form) {
    form.ready = false;
    form.win.removeAttribute('data-ready');
    setTimeout(() => {
      form.ready = true;
      form.win.dataset.ready = '';
    }, globalThis.TrevantaDesign.messageGuardMs / parts.timeDivisor());
  }

  function press(form, c) {
    if (c.default && !(form.shown && form.ready)) return;
    post(form, c.name, c.index);
  }

  // Return presses the modal window's default button wherever the focus is.
  window.addEventListener('keydown', (event) => {
    if (event.key !== 'Enter' || event.isComposing) return;
    const form = parts.windows.modal();
    const button = form && defaultButton(form.design);
    if (!button) return;
    event.preventDefault();
    if (!event.repeat) press(form, button);
  });

  // ---- the list ------------------------------------------------------------------
  function wireList(form, name, list) {
    const itemOf = (target) => {
      const item = target.closest('[role="option"]');
      return item && item.parentElement === list ? Array.prototype.indexOf.call(list.children, item) : -1;
    };
    // The mouse selects on the press, as a list box does; a finger on the
    // tap, so that a swipe can still scroll the list. A click that no mouse
    // press came before (a screen reader's activation) selects too.
    let pressedByMouse = false;
    list.addEventListener('pointerdown', (event) => {
      if (event.pointerType === 'touch' || event.button !== 0) return;
      const index = itemOf(event.target);
      if (index < 0) return;
      pressedByMouse = true;
      post(form, name, index);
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
      if (index >= 0) post(form, name, index);
    });
    // The keys move from the selection shown, which is the game's, or
    // before one from the item the game made current; Space selects that.
    list.addEventListener('keydown', (event) => {
      const count = list.children.length;
      if (count === 0 || event.ctrlKey || event.altKey || event.metaKey) return;
      const current = parts.widgets.currentItem(list);
      let next = -1;
      if (event.key === 'ArrowDown') next = current < 0 ? 0 : Math.min(count - 1, current + 1);
      else if (event.key === 'ArrowUp') next = current < 0 ? 0 : Math.max(0, current - 1);
      else if (event.key === 'Home') next = 0;
      else if (event.key === 'End') next = count - 1;
      else if (event.key === ' ') next = Math.max(0, current);
      else return;
      event.preventDefault();
      post(form, name, next);
    });
  }

  // Every button and list of a window just built sends its input.
  function wire(form) {
    // A press on a control that takes no focus leaves the focus where it was,
    // as on the desktop (and selects no text).
    form.win.addEventListener('mousedown', (event) => {
      if (!event.target.closest('button, [tabindex="0"]')) event.preventDefault();
    });
    for (const c of form.design.controls) {
      const el = form.controls.get(`${c.name}/${c.index}`);
      // Buttons stay focusable while unavailable, so that a screen reader
      // can say why; the game takes no press of them then.
      if (c.kind === 'button') el.addEventListener('click', () => press(form, c));
      else if (c.kind === 'list') wireList(form, c.name, el);
    }
  }

  // Browsers start sound only inside a gesture of the player, each browser
  // honouring its own kinds of gesture: every one is offered to the audio
  // layer, which starts on the first the browser lets it.
  function unlockAudio() {
    const audio = globalThis.TrevantaAudio;
    if (stopped || !audio || typeof audio.unlock !== 'function') return;
    try {
      const started = audio.unlock();
      if (started && typeof started.catch === 'function') started.catch(() => {});
    } catch (e) { /* the game goes on silent */ }
  }
  for (const type of ['keydown', 'pointerdown', 'pointerup', 'touchend', 'click']) {
    window.addEventListener(type, unlockAudio, true);
  }

  parts.input = Object.freeze({ post, sleep, take, stop, wire, arm, defaultButton });
})();
