// Loaded into the AudioWorklet before the synthesizer's processor. That
// processor reports its playing state to the page after every block of 128
// frames, some 375 messages a second, each one waking the page's main thread
// although the state changes only when a tune starts or ends. Only changes
// are passed on; the page keeps the last state it was told, so it sees the
// same thing.
(function () {
  'use strict';
  const post = MessagePort.prototype.postMessage;
  const lastStatus = new WeakMap();
  MessagePort.prototype.postMessage = function (message, ...rest) {
    if (message && message.method === 'updateStatus' && message.id === -1 && message.val) {
      const status = `${message.val.playing}/${message.val.playerPlaying}`;
      if (lastStatus.get(this) === status) return;
      lastStatus.set(this, status);
    }
    return post.call(this, message, ...rest);
  };
})();
