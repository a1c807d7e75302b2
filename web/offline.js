// The program kept in the browser, as an installed app keeps its files: the
// service worker (sw.js) serves the page and everything it loads from the
// cache of the build it came with, so that the game starts and plays with no
// network. A newer build is fetched in the background and waits; the page
// lets it take over at the next start, between matches, never during one.
//
// Where there is no service worker (an old browser, a page opened from a
// file) the game loads over the network as it always has.
(function () {
  'use strict';

  const workers = navigator.serviceWorker;
  const available = Boolean(workers) && window.isSecureContext && location.protocol !== 'file:';

  // Resolves when the game may start. When a newer build has been fetched
  // and waits, it becomes the current one and the page loads again from it
  // (the promise then never resolves: this page is on its way out).
  function takeNewerBuild() {
    if (!available || !workers.controller) return Promise.resolve();
    return workers.getRegistration().then((registration) => {
      const waiting = registration && registration.waiting;
      if (!waiting) return undefined;
      return new Promise(() => {
        workers.addEventListener('controllerchange', () => location.reload());
        waiting.postMessage('take-over');
      });
    }, () => undefined);
  }

  // Registered once the title is up: the worker's first fetch of the whole
  // program (the soundfont alone is several megabytes) must not delay the
  // page's own start on a slow network. Each start asks the server for a
  // newer build in the same way.
  let registered = false;
  function keep() {
    if (!available || registered) return;
    registered = true;
    workers.register('sw.js').catch(() => {});
  }

  globalThis.TrevantaOffline = Object.freeze({ takeNewerBuild, keep });
})();
