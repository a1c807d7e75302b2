// One game per browser: a second tab of the page shows one line instead of
// the game. The lock goes with the tab that holds it, however that tab ends,
// or with the end of the game.
(function () {
  'use strict';

  const parts = globalThis.TrevantaPageParts ??= {};

  let releaseLock = null;

  function refuse() {
    // The page asked for the program ahead (index.html); taking it, though
    // this tab will not run it, spares the browser's warning of a preload
    // left unused.
    fetch('trevanta.wasm', { credentials: 'same-origin' }).catch(() => {});
    const line = document.createElement('p');
    line.id = 'already-open';
    line.textContent = 'トレヴァンタ！はほかのタブで開いています。';
    document.body.replaceChildren(line);
  }

  // Runs `start` once this tab holds the lock (or where the browser has no
  // locks, at once).
  function claim(start) {
    let started = false;
    const begin = () => {
      started = true;
      start();
    };
    const locks = navigator.locks;
    if (!locks || typeof locks.request !== 'function') {
      begin();
      return;
    }
    locks.request('trevanta-game', { ifAvailable: true }, (lock) => {
      if (!lock) {
        refuse();
        return undefined;
      }
      return new Promise((release) => {
        releaseLock = release;
        begin();
      });
    }).catch(() => { if (!started) begin(); });
  }

  // Another tab may start the game now.
  function release() {
    if (releaseLock) releaseLock();
    releaseLock = null;
  }

  parts.lock = Object.freeze({ claim, release });
})();
