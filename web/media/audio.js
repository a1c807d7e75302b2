// The page's sound: effects through Web Audio, the background tune through a
// General MIDI synthesizer (FluidSynth compiled to WebAssembly) with a
// SoundFont shipped beside this file, rendered in a worker and played as
// buffers.
//
// Browsers start audio only after a user gesture, so nothing here touches the
// audio system before unlock(); calls made earlier are accepted and do nothing
// audible. The synthesizer and its SoundFont are several megabytes: the
// worker fetches them after unlock(), in the background, and a tune asked for
// before it is rendered starts as soon as its first part is.
//
// Missing or damaged files never throw and never print: an effect stays
// silent, the tune reports "cannot load", and the game goes on.
(function () {
  'use strict';

  const here = (document.currentScript && document.currentScript.src) || document.baseURI;
  const mediaUrl = (name) => new URL(name, here).href;
  const TUNE_WORKER = mediaUrl('tune-render.worker.js');
  const SOUNDFONT = mediaUrl('TimGM6mb.sf2');

  const EFFECT_GAIN = 1.0;

  // The tune is a small waltz, synthesized with the light settings the
  // desktop gives its own FluidSynth, so that both editions sound alike: no
  // reverb or chorus (the gain makes up the 0.6 dB they added), straight-line
  // interpolation, and polyphony for a handful of parts. They also make the
  // rendering quick, so that the tune starts soon after the first gesture.
  const SYNTH_SETTINGS = Object.freeze({
    reverbActive: false,
    chorusActive: false,
    polyphony: 32,
    initialGain: 0.535,
  });
  const LINEAR_INTERPOLATION = 1;
  // A lower rate than the output device's cuts the synthesizer's work, and
  // the rendered tune's size, by a third; the effects are resampled to it
  // when decoded. Long output
  // buffers wake the audio thread less often; nothing here needs the short
  // latency of a musical instrument.
  const CONTEXT_OPTIONS = Object.freeze({ sampleRate: 32000, latencyHint: 'playback' });

  let context = null;   // the AudioContext, created by unlock()
  let closed = false;   // after shutdown() nothing sounds again

  function record(call, url, mode) {
    const test = globalThis.TREVANTA_TEST;
    if (!test) return;
    if (!Array.isArray(test.audioLog)) test.audioLog = [];
    const entry = { t: performance.now(), call };
    if (url !== undefined) entry.url = url;
    if (mode !== undefined) entry.mode = mode;
    test.audioLog.push(entry);
  }

  // A running AudioContext keeps the audio thread rendering, even in
  // silence, so it is suspended while nothing sounds and
  // resumed when an effect or the tune starts. The pause before suspending
  // lets a sound's tail ring out and saves suspending between close sounds.
  const IDLE_BEFORE_SUSPEND_MS = 2000;
  let idleTimer = null;

  function sounding() {
    return effectSource !== null || wanted;
  }

  function activityChanged() {
    if (!context || closed) return;
    if (sounding()) {
      if (idleTimer !== null) {
        clearTimeout(idleTimer);
        idleTimer = null;
      }
      if (context.state === 'suspended') context.resume().catch(() => {});
    } else if (idleTimer === null) {
      idleTimer = setTimeout(() => {
        idleTimer = null;
        if (context && !closed && !sounding() && context.state === 'running') {
          context.suspend().catch(() => {});
        }
      }, IDLE_BEFORE_SUSPEND_MS);
    }
  }

  // The engine joins folder and file name as the desktop does, which can give
  // "data//pi003.wav"; a URL with an empty segment names another resource.
  // Only the path is cleaned: the "//" after a scheme stays.
  function cleanUrl(url) {
    const [, origin, rest] = /^([a-z][a-z0-9+.-]*:\/\/[^/]*)?(.*)$/is.exec(String(url));
    return (origin || '') + rest.replace(/\/{2,}/g, '/');
  }

  async function fetchBytes(url) {
    try {
      const response = await fetch(cleanUrl(url));
      if (!response.ok) return null;
      return await response.arrayBuffer();
    } catch (e) {
      return null;
    }
  }

  // ---- Effects -----------------------------------------------------------

  const decoded = new Map(); // cleaned URL -> Promise<AudioBuffer|null>
  let effectSource = null;
  let effectDone = null;     // resolves the Promise of a mode < 0 effect
  let effectTicket = 0;      // the latest playWave call; older ones give way

  function decode(url) {
    const key = cleanUrl(url);
    if (!decoded.has(key)) {
      decoded.set(key, (async () => {
        const bytes = await fetchBytes(key);
        if (!bytes || bytes.byteLength === 0 || !context) return null;
        try {
          return await context.decodeAudioData(bytes);
        } catch (e) {
          return null;
        }
      })());
    }
    return decoded.get(key);
  }

  function stopEffect() {
    const source = effectSource;
    effectSource = null;
    if (source) {
      source.onended = null;
      try { source.stop(); } catch (e) { /* never started */ }
      source.disconnect();
    }
    if (effectDone) {
      const done = effectDone;
      effectDone = null;
      done();
    }
    activityChanged();
  }

  function playWave(url, mode) {
    record('playWave', url, mode);
    mode = Number(mode) || 0;
    // Starting an effect cuts off the one sounding, even if the new one
    // turns out to be unplayable.
    stopEffect();
    const ticket = ++effectTicket;
    if (!context || closed) return Promise.resolve();
    return new Promise((resolve) => {
      decode(url).then((buffer) => {
        if (ticket !== effectTicket || !buffer || closed) {
          resolve();
          return;
        }
        const source = context.createBufferSource();
        source.buffer = buffer;
        source.loop = mode === 0;
        source.connect(effectGain());
        source.onended = () => {
          if (effectSource === source) {
            effectSource = null;
            source.disconnect();
            activityChanged();
          }
          if (effectDone === resolve) effectDone = null;
          resolve();
        };
        effectSource = source;
        if (mode < 0) {
          effectDone = resolve;
        } else {
          resolve();
        }
        source.start();
        activityChanged();
      });
    });
  }

  let gainNode = null;
  function effectGain() {
    if (!gainNode) {
      gainNode = context.createGain();
      gainNode.gain.value = EFFECT_GAIN;
      gainNode.connect(context.destination);
    }
    return gainNode;
  }

  // ---- Music -------------------------------------------------------------
  //
  // The same player interface as the desktop's (load, play from the start,
  // is it playing, halt, free), so that the command layer above it is shared.
  //
  // The tune is rendered once per tune, in a worker, into chunks of samples
  // that are played as buffers: the synthesizer then costs nothing while the
  // game waits, where it used to run on the audio thread all the time. The
  // chunks are played as they arrive, so the tune starts about as soon as the
  // live synthesizer did; later starts play the finished rendering.
  //
  // The rendering is kept as 16-bit samples, as a CD holds them (the worker
  // sends them so), and only
  // the chunks about to sound become the audio system's 32-bit buffers: a
  // tune of a minute and a half would otherwise hold over 20 MB of a phone's
  // memory for the whole match.

  let renderer = null;     // the worker, started by unlock()
  let renderCount = 0;     // names each rendering the worker is asked for
  let rendering = null;    // { id, bytes, chunks: [[Int16Array, Int16Array]], endFrame } of the loaded tune
  let tune = null;         // bytes of the loaded MIDI file, or null
  let wanted = false;      // the tune should sound (or will, once rendered)
  let playing = null;      // { rendering, startFrame, next, sources, timer, endTime } of the tune sounding

  const CHUNK_AHEAD_SECONDS = 6; // chunks handed to the audio system before they sound

  function startRenderer() {
    try {
      renderer = new Worker(TUNE_WORKER);
    } catch (e) {
      renderer = null; // no worker: the game plays without music
      return;
    }
    renderer.onmessage = (event) => received(event.data);
    // A worker that cannot start leaves the tune silent, as a missing
    // synthesizer did; the browser's own report of it is enough.
    renderer.onerror = (event) => event.preventDefault();
    renderer.postMessage({
      font: SOUNDFONT, sampleRate: context.sampleRate, settings: SYNTH_SETTINGS,
      interpolation: LINEAR_INTERPOLATION,
    });
    if (rendering) requestRendering();
  }

  function requestRendering() {
    rendering.id = ++renderCount;
    renderer.postMessage({ id: rendering.id, tune: rendering.bytes.slice(0) });
  }

  // A tune the synthesizer cannot play sends nothing more: it stays silent,
  // and "playing" as long as the game wants it, as it did live.
  function received({ id, chunk, endFrame }) {
    const r = rendering;
    if (!r || r.id !== id || closed) return; // a tune loaded since, or shut down
    if (chunk) {
      r.chunks.push(chunk);
      if (playing && playing.rendering === r) pump(playing);
      else if (wanted) startTune();
    } else {
      r.endFrame = endFrame;
      if (playing && playing.rendering === r) playing.endTime = (playing.startFrame + endFrame) / context.sampleRate;
      // The synthesizer and its soundfont take tens of megabytes, and the
      // game plays the one tune all match: they go once it is rendered. A
      // tune loaded later starts them again.
      renderer.terminate();
      renderer = null;
    }
  }

  function sameBytes(a, b) {
    if (a.byteLength !== b.byteLength) return false;
    const x = new Uint8Array(a);
    const y = new Uint8Array(b);
    return x.every((v, i) => v === y[i]);
  }

  function toBuffer([left, right]) {
    const buffer = context.createBuffer(2, left.length, context.sampleRate);
    [left, right].forEach((samples, c) => {
      const floats = buffer.getChannelData(c);
      for (let i = 0; i < samples.length; ++i) floats[i] = samples[i] / 32768;
    });
    return buffer;
  }

  const chunkStart = (play, i) => (play.startFrame + i * play.rendering.chunks[0][0].length) / context.sampleRate;

  // Hands the audio system each chunk due within CHUNK_AHEAD_SECONDS, and
  // comes back when the next one is.
  function pump(play) {
    if (playing !== play) return;
    clearTimeout(play.timer);
    const chunks = play.rendering.chunks;
    while (play.next < chunks.length && chunkStart(play, play.next) < context.currentTime + CHUNK_AHEAD_SECONDS) {
      schedule(play, play.next);
      play.next += 1;
    }
    if (play.next < chunks.length) {
      const wait = chunkStart(play, play.next) - CHUNK_AHEAD_SECONDS - context.currentTime;
      play.timer = setTimeout(() => pump(play), Math.max(250, 1000 * wait));
    }
  }

  // Each chunk starts on the frame where the one before it ends (times made
  // from whole frames, so that the browser's rounding gives the frames
  // back); one that comes in late joins at the point the tune has reached.
  function schedule(play, i) {
    const samples = play.rendering.chunks[i];
    const at = chunkStart(play, i);
    const late = Math.max(0, context.currentTime - at);
    if (late >= samples[0].length / context.sampleRate) return;
    const source = context.createBufferSource();
    source.buffer = toBuffer(samples);
    source.connect(context.destination);
    source.onended = () => {
      source.disconnect();
      // Played: its buffer can go.
      play.sources.splice(play.sources.indexOf(source), 1);
      const r = play.rendering;
      if (playing === play && r.endFrame !== null && i === r.chunks.length - 1) {
        // played to its end, the last notes too
        stopSources();
        wanted = false;
        activityChanged();
      }
    };
    play.sources.push(source);
    source.start(at + late, late);
  }

  function stopSources() {
    if (!playing) return;
    clearTimeout(playing.timer);
    for (const source of playing.sources) {
      source.onended = null;
      try { source.stop(); } catch (e) { /* already over */ }
      source.disconnect();
    }
    playing = null;
  }

  // Leaves a moment for the audio thread to take the buffers.
  const START_AHEAD_SECONDS = 0.05;

  function startTune() {
    stopSources();
    const r = rendering;
    if (!context || closed || !r || r.chunks.length === 0) return; // starts when its first chunk comes
    const rate = context.sampleRate;
    const startFrame = Math.ceil((context.currentTime + START_AHEAD_SECONDS) * rate);
    playing = { rendering: r, startFrame, next: 0, sources: [], timer: null, endTime: null };
    if (r.endFrame !== null) playing.endTime = (startFrame + r.endFrame) / rate;
    pump(playing);
  }

  function stopTune() {
    wanted = false;
    stopSources();
    activityChanged();
  }

  function isMidi(bytes) {
    if (!bytes || bytes.byteLength < 22) return false;
    const b = new Uint8Array(bytes, 0, 14);
    const tag = String.fromCharCode(b[0], b[1], b[2], b[3]);
    const headerLength = (b[4] << 24) | (b[5] << 16) | (b[6] << 8) | b[7];
    const tracks = (b[10] << 8) | b[11];
    return tag === 'MThd' && headerLength >= 6 && tracks > 0;
  }

  async function musicLoad(url) {
    record('musicLoad', url);
    stopTune();
    tune = null;
    const bytes = await fetchBytes(url);
    if (!isMidi(bytes) || closed) return false;
    tune = bytes;
    // The game loads the same tune for every round: it is rendered once.
    if (!rendering || !sameBytes(rendering.bytes, bytes)) {
      rendering = { id: 0, bytes, chunks: [], endFrame: null };
      if (renderer) requestRendering();
      else if (context) startRenderer();
    }
    return true;
  }

  function musicPlayFromStart() {
    record('musicPlayFromStart');
    if (!tune || closed) return false;
    wanted = true;
    activityChanged();
    // Before unlock() nothing can sound; the tune counts as playing so that
    // the music timer does not keep restarting it, and it starts once audio
    // is unlocked and its first chunk is rendered.
    startTune();
    return true;
  }

  // "stopped" once the tune's events have played out, as the live
  // synthesizer said it, while its last notes may still ring.
  function musicIsPlaying() {
    if (!wanted || closed) return false;
    return !(playing && playing.endTime !== null && context.currentTime >= playing.endTime);
  }

  function musicHalt() {
    record('musicHalt');
    stopTune();
  }

  function musicFree() {
    record('musicFree');
    stopTune();
    tune = null;
  }

  // ---- Life cycle --------------------------------------------------------

  // Called from every gesture of the player. Browsers let audio start only
  // inside a gesture, and not every browser honours every kind (Safari on a
  // phone refuses some): so each gesture creates or resumes the context
  // until it has run once. From then on the browser lets it resume without
  // one, as the idle pause above does.
  let started = false;

  function unlock() {
    if (closed || started) return;
    if (!context) {
      const Context = globalThis.AudioContext || globalThis.webkitAudioContext;
      if (!Context) return;
      try {
        context = new Context(CONTEXT_OPTIONS);
      } catch (e) {
        // A browser that cannot run at that rate plays at its own.
        try {
          context = new Context();
        } catch (e2) {
          context = null;
          return;
        }
      }
      startRenderer();
    }
    if (context.state === 'running') {
      started = true;
    } else {
      const asked = context;
      asked.resume().then(() => { if (asked.state === 'running') started = true; }, () => {});
    }
    activityChanged();
  }

  function shutdown() {
    record('shutdown');
    stopEffect();
    stopTune();
    tune = null;
    rendering = null;
    closed = true;
    if (renderer) renderer.terminate();
    if (idleTimer !== null) clearTimeout(idleTimer);
    idleTimer = null;
    if (context) {
      context.close().catch(() => {});
    }
  }

  globalThis.TrevantaAudio = Object.freeze({
    unlock,
    playWave,
    musicLoad,
    musicPlayFromStart,
    musicIsPlaying,
    musicHalt,
    musicFree,
    shutdown,
  });
})();
