// The page's sound: effects through Web Audio, the background tune through a
// General MIDI synthesizer (FluidSynth compiled to WebAssembly, running in an
// AudioWorklet) with a SoundFont shipped beside this file.
//
// Browsers start audio only after a user gesture, so nothing here touches the
// audio system before unlock(); calls made earlier are accepted and do nothing
// audible. The synthesizer and its SoundFont are several megabytes: they are
// fetched after unlock(), in the background, and a tune asked for before they
// are ready starts as soon as they are.
//
// Missing or damaged files never throw and never print: an effect stays
// silent, the tune reports "cannot load", and the game goes on.
(function () {
  'use strict';

  const here = (document.currentScript && document.currentScript.src) || document.baseURI;
  const mediaUrl = (name) => new URL(name, here).href;
  const SYNTH_SCRIPT = mediaUrl('js-synthesizer.min.js');
  const FLUIDSYNTH_SCRIPT = mediaUrl('libfluidsynth-2.4.6.js');
  const SYNTH_WORKLET = mediaUrl('js-synthesizer.worklet.min.js');
  const STATUS_WORKLET = mediaUrl('synth-status.worklet.js');
  const SOUNDFONT = mediaUrl('TimGM6mb.sf2');

  const EFFECT_GAIN = 1.0;

  // The tune is a small waltz, and the synthesizer renders it on the audio
  // thread for as long as the game lasts, so it gets the light settings the
  // desktop gives its own FluidSynth: no reverb or chorus (the gain makes up
  // the 0.6 dB they added), straight-line interpolation, and polyphony for a
  // handful of parts. Against FluidSynth's defaults the tune renders in about
  // a third of the time; the difference is the missing room sound, while the
  // interpolation and the voice limit change it by less than -30 dB.
  const SYNTH_SETTINGS = Object.freeze({
    reverbActive: false,
    chorusActive: false,
    polyphony: 32,
    initialGain: 0.535,
  });
  const LINEAR_INTERPOLATION = 1;
  // A lower rate than the output device's cuts the synthesizer's work by a
  // third again (22050 Hz saves more there but costs it back in resampling to
  // the device); the effects are resampled to it when decoded. Long output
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

  // A running AudioContext keeps the audio thread rendering (the synthesizer
  // too, even in silence), so it is suspended while nothing sounds and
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

  let synthReady = null;   // Promise<synth|null>, started by unlock()
  let tune = null;         // bytes of the loaded MIDI file, or null
  let wanted = false;      // the tune should sound (or will, once the synth is ready)
  let playRun = 0;         // which start the synthesizer's end-of-tune belongs to
  let synthQueue = Promise.resolve(); // synthesizer commands, one after another

  function loadScript(src) {
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = src;
      script.async = true;
      script.onload = () => resolve();
      script.onerror = () => reject(new Error(src));
      document.head.appendChild(script);
    });
  }

  function startSynth() {
    if (synthReady) return synthReady;
    synthReady = (async () => {
      try {
        if (!globalThis.JSSynth) await loadScript(SYNTH_SCRIPT);
        await context.audioWorklet.addModule(STATUS_WORKLET);
        await context.audioWorklet.addModule(FLUIDSYNTH_SCRIPT);
        await context.audioWorklet.addModule(SYNTH_WORKLET);
        const font = await fetchBytes(SOUNDFONT);
        if (!font || closed) return null;
        const synth = new globalThis.JSSynth.AudioWorkletNodeSynthesizer();
        synth.init(context.sampleRate);
        const node = synth.createAudioNode(context, SYNTH_SETTINGS);
        node.connect(context.destination);
        synth.setInterpolation(LINEAR_INTERPOLATION);
        await synth.loadSFont(font);
        return synth;
      } catch (e) {
        return null; // no synthesizer: the game plays without music
      }
    })();
    synthReady.then((synth) => {
      if (synth && wanted && !closed) startTune();
    });
    return synthReady;
  }

  function isMidi(bytes) {
    if (!bytes || bytes.byteLength < 22) return false;
    const b = new Uint8Array(bytes, 0, 14);
    const tag = String.fromCharCode(b[0], b[1], b[2], b[3]);
    const headerLength = (b[4] << 24) | (b[5] << 16) | (b[6] << 8) | b[7];
    const tracks = (b[10] << 8) | b[11];
    return tag === 'MThd' && headerLength >= 6 && tracks > 0;
  }

  function onSynth(command) {
    synthQueue = synthQueue.then(async () => {
      const synth = synthReady ? await synthReady : null;
      if (synth) await command(synth);
    }).catch(() => { /* a failed command leaves the music silent */ });
    return synthQueue;
  }

  function startTune() {
    const run = ++playRun;
    const bytes = tune;
    onSynth(async (synth) => {
      if (run !== playRun || closed) return;
      synth.stopPlayer();
      synth.midiAllSoundsOff();
      await synth.resetPlayer();
      await synth.addSMFDataToPlayer(bytes.slice(0));
      await synth.playPlayer();
      const ended = () => {
        if (run !== playRun) return;
        wanted = false; // played to its end
        activityChanged();
      };
      synth.waitForPlayerStopped().then(ended, ended);
    });
  }

  function stopTune() {
    ++playRun;
    wanted = false;
    activityChanged();
    if (synthReady) {
      onSynth(async (synth) => {
        synth.stopPlayer();
        synth.midiAllSoundsOff();
      });
    }
  }

  async function musicLoad(url) {
    record('musicLoad', url);
    stopTune();
    tune = null;
    const bytes = await fetchBytes(url);
    if (!isMidi(bytes) || closed) return false;
    tune = bytes;
    return true;
  }

  function musicPlayFromStart() {
    record('musicPlayFromStart');
    if (!tune || closed) return false;
    wanted = true;
    activityChanged();
    // Before unlock() there is no synthesizer; the tune counts as playing so
    // that the music timer does not keep restarting it, and it starts once
    // audio is unlocked and the synthesizer is ready.
    if (synthReady) startTune();
    return true;
  }

  function musicIsPlaying() {
    return wanted && !closed;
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

  function unlock() {
    if (context || closed) return;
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
    context.resume().catch(() => {});
    startSynth();
    activityChanged();
  }

  function shutdown() {
    record('shutdown');
    stopEffect();
    stopTune();
    tune = null;
    closed = true;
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
