// The page around the game: what the game calls (globalThis.TrevantaPage)
// and what the page's other scripts read (globalThis.TrevantaPageInside),
// made from the page's parts, each in a file of its own:
//   widgets.js  the controls of a design and their pictures
//   windows.js  the windows, their placement and stacking
//   input.js    the player's input, queued for the game, and its sleep
//   lock.js     one game per browser
//   ended.js    the line that says the game has ended
// This file starts the game once the parts are loaded.
//
// The game itself (the engine and its ports, compiled to WebAssembly) calls
// in through TrevantaPage; it never runs from an event listener.
(function () {
  'use strict';

  const parts = globalThis.TrevantaPageParts;
  const { widgets, windows, input, lock, ended } = parts;
  const DESIGN = globalThis.TrevantaDesign;

  // ---- what the game does, for the page's other scripts ----------------------
  // The screen reader's announcements (a11y.js) and the touch tray (touch.js)
  // follow the game through these notes rather than through the DOM.
  const watchers = [];
  parts.tell = (what, detail) => {
    for (const watcher of watchers) {
      try { watcher(what, detail); } catch (e) { console.error(e); }
    }
  };
  const tell = parts.tell;

  parts.timeDivisor = () => {
    const test = globalThis.TREVANTA_TEST;
    const divisor = test ? Number(test.timeDivisor) : 1;
    return Number.isFinite(divisor) && divisor >= 1 ? Math.floor(divisor) : 1;
  };

  const control = windows.control;

  // Runs `change` on the control when its window is built.
  const onControl = (formName, name, index, change) => {
    const el = control(formName, name, index);
    if (el) change(el);
  };

  function endGame() {
    input.stop();
    windows.forget();
    ended.show();
    lock.release();
  }

  globalThis.TrevantaPage = Object.freeze({
    createForm: windows.create,
    showForm: windows.show,
    hideForm: windows.hide,
    destroyForm: windows.destroy,
    setFormCaption: windows.setCaption,
    setCaption(formName, name, index, text) {
      onControl(formName, name, index, (el) => {
        el.textContent = widgets.shownText(text);
        tell('caption', { form: formName, name, index, text: el.textContent });
      });
    },
    setAccessibleName(formName, name, index, text) {
      onControl(formName, name, index, (el) => el.setAttribute('aria-label', text));
    },
    setReading(formName, name, index, before, empty) {
      onControl(formName, name, index, (el) => {
        if (before) el.dataset.readBefore = before;
        else delete el.dataset.readBefore;
        if (empty) el.dataset.readEmpty = empty;
        else delete el.dataset.readEmpty;
      });
    },
    // What happens in the game, why the play button is off and which cards
    // the rule lets the player play, for the screen-reader layer (a11y.js)
    // and the tray (touch.js); the game makes the words and applies the rule.
    tellGame(kind, mine, line) { tell('game', { kind, mine, line }); },
    // What each of the table's reading keys reads now: [{ key, text }].
    setTableReadings(readings) { tell('tableReadings', { readings }); },
    setPlayHelp(why, refused, reading, playable) { tell('playHelp', { why, refused, reading, playable }); },
    setHandEnds(first, last) { tell('handEnds', { first, last }); },
    // What the coach's keys need now (coach.js).
    setCoach(state) { tell('coach', state); },
    setVisible(formName, name, index, visible) {
      onControl(formName, name, index, (el) => {
        const was = !el.hidden;
        el.hidden = !visible;
        tell('visible', { form: formName, name, index, visible, was });
      });
    },
    setEnabled(formName, name, index, enabled) {
      onControl(formName, name, index, (el) => {
        // Buttons too stay focusable when unavailable.
        if (enabled) el.removeAttribute('aria-disabled');
        else el.setAttribute('aria-disabled', 'true');
        tell('enabled', { form: formName, name, index, enabled });
      });
    },
    setBackColor(formName, name, index, colour) {
      onControl(formName, name, index, (el) => {
        el.style.backgroundColor = colour;
        tell('backColor', { form: formName, name, index, colour });
      });
    },
    moveControl(formName, name, index, left, top) {
      onControl(formName, name, index, (el) => {
        el.style.left = `${left}px`;
        el.style.top = `${top}px`;
      });
    },
    loadPicture(formName, name, index, path) {
      onControl(formName, name, index, (el) => widgets.loadPicture(el, path));
    },
    clearList(formName, name) {
      onControl(formName, name, -1, (el) => el.replaceChildren());
      tell('list', { form: formName, name });
    },
    addListItem(formName, name, text) {
      onControl(formName, name, -1, (el) => {
        widgets.addItem(el, text);
        tell('list', { form: formName, name });
      });
    },
    selectListItem(formName, name, index) {
      onControl(formName, name, -1, (el) => {
        widgets.selectItem(el, index);
        tell('list', { form: formName, name });
      });
    },
    setCurrentListItem(formName, name, index) {
      onControl(formName, name, -1, (el) => {
        widgets.setCurrent(el, index);
        tell('list', { form: formName, name });
      });
    },
    timeDivisor: parts.timeDivisor,
    sleep: input.sleep,
    takeInput: input.take,
    endGame,
  });

  // For the page's own scripts (loaded after this one), never for the game.
  globalThis.TrevantaPageInside = Object.freeze({
    watch(fn) { watchers.push(fn); },
    control,
    isShown: windows.isShown,
    // The list's item selected, and the one its keys move from (-1: none).
    selectedItem: widgets.selectedItem,
    currentItem: widgets.currentItem,
    windowOf: windows.windowOf,
    // Input as the player's own on that window's control.
    post(formName, name, index) { input.post(windows.get(formName), name, index); },
    // Says `text` once, as an answer to a key (a11y.js).
    say(text) { tell('say', { text }); },
    arrange: windows.arrange,
    layoutAll: windows.layoutAll,
  });

  // ---- start -----------------------------------------------------------------------
  function startGame() {
    windows.prepare();
    // The fonts are small; asking for them now has them ready by the title.
    if (document.fonts && document.fonts.load) {
      for (const face of DESIGN.faces) {
        document.fonts.load(`bold 16px ${face}`, windows.TITLE_LINE).catch(() => {});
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

  const claimAndStart = () => lock.claim(startCurrentBuild);
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', claimAndStart);
  else claimAndStart();
})();
