// 遊び方: a panel over the game, opened by the link outside the windows (or
// F1) at any moment. The game goes on underneath; the panel takes the focus
// while open and gives it back where it was (the link when that has gone)
// when closed (閉じる or Escape, and with a finger a tap beside it or Back),
// unless the game takes it for the
// player's turn (the 'trevanta-rules-closed' event, cancelled by whoever
// moved the focus elsewhere). Its text is the desktop's too: design.js
// carries it from design/rules.json.
(function () {
  'use strict';

  const link = document.getElementById('rules-link');
  const panel = document.getElementById('rules');
  const close = document.getElementById('rules-close');
  if (!link || !panel || !close) return;

  const rules = globalThis.TrevantaDesign?.rules;
  if (rules) {
    document.getElementById('rules-title').textContent = rules.title;
    close.textContent = rules.close;
    const add = (tag, text) => {
      const element = document.createElement(tag);
      element.textContent = text;
      panel.append(element);
    };
    add('p', rules.note);
    for (const section of rules.sections) {
      add('h3', section.heading);
      add('p', section.text);
    }
  }

  // With a finger the panel is closed as a phone's panels are: by a tap
  // beside it and by the browser's Back, which opening it gives a step of
  // history to take.
  const touch = () => document.documentElement.classList.contains('touch');
  const backdrop = document.createElement('div');
  backdrop.id = 'rules-backdrop';
  backdrop.hidden = true;
  panel.before(backdrop);
  let historyStep = false;
  // Where the focus was when the panel opened, to go back to.
  let openedFrom = null;

  function open() {
    if (panel.hidden && !panel.contains(document.activeElement)) openedFrom = document.activeElement;
    panel.hidden = false;
    backdrop.hidden = !touch();
    link.setAttribute('aria-expanded', 'true');
    document.getElementById('rules-title').focus();
    if (touch() && !historyStep) {
      history.pushState({ rules: true }, '');
      historyStep = true;
    }
  }

  function shut() {
    if (panel.hidden) return;
    panel.hidden = true;
    backdrop.hidden = true;
    link.setAttribute('aria-expanded', 'false');
    if (historyStep) {
      historyStep = false;
      history.back();
    }
    const closed = new Event('trevanta-rules-closed', { cancelable: true });
    if (!document.dispatchEvent(closed)) return;
    const back = openedFrom && openedFrom !== document.body && openedFrom.isConnected
      && !openedFrom.closest('[inert]') ? openedFrom : link;
    back.focus();
  }

  backdrop.addEventListener('click', shut);
  window.addEventListener('popstate', () => {
    if (!historyStep) return;
    historyStep = false;
    shut();
  });

  link.addEventListener('click', (event) => {
    event.preventDefault();
    if (panel.hidden) open();
    else shut();
  });
  close.addEventListener('click', shut);
  // F1 opens the panel and Escape closes it wherever the focus is: a screen
  // reader's reading mode moves the focus out of the panel as it reads (to
  // the page itself), and F1 is the desktop's key for 遊び方.
  document.addEventListener('keydown', (event) => {
    if (event.ctrlKey || event.altKey || event.metaKey || event.shiftKey || event.isComposing) return;
    if (event.key === 'F1') {
      event.preventDefault();
      if (!event.repeat) open();
    } else if (event.key === 'Escape' && !panel.hidden) {
      event.preventDefault();
      shut();
    }
  });
  // Return in the panel must not confirm a message behind it.
  panel.addEventListener('keydown', (event) => { if (event.key === 'Enter') event.stopPropagation(); });

  // Without a finger the link sits under the windows (touch.js places it
  // otherwise), so that it never covers the game at any zoom.
  const inside = globalThis.TrevantaPageInside;
  if (!inside) return;
  inside.watch((what) => {
    if (what !== 'layout' || document.documentElement.classList.contains('touch')) return;
    const stage = document.getElementById('stage');
    link.style.left = `${Math.max(8, (Math.max(stage.offsetWidth, window.innerWidth) - link.offsetWidth) / 2)}px`;
    link.style.top = `${stage.offsetHeight + 8}px`;
  });
})();
