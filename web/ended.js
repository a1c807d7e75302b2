// The page once the game has ended: one line that says so, and a link that
// starts a new game.
(function () {
  'use strict';

  const parts = globalThis.TrevantaPageParts ??= {};

  function show() {
    const line = document.createElement('div');
    line.id = 'ended';
    const text = document.createElement('p');
    text.textContent = 'ゲームを終了しました。';
    const restart = document.createElement('a');
    restart.id = 'restart';
    restart.href = location.pathname + location.search;
    restart.textContent = 'ゲームを開始する';
    line.append(text, restart);
    document.body.replaceChildren(line);
  }

  parts.ended = Object.freeze({ show });
})();
