// Renders the background tune once, off the audio thread, with the same
// synthesizer and SoundFont the page used to play it live. The page sends
//   { font, sampleRate, settings, interpolation }   once, then
//   { id, tune }                                    for each tune to render,
// and gets back, for each tune,
//   { id, chunk: [left, right] }  the samples, CHUNK_FRAMES at a time, as
//                                 they are made (the last chunk may be
//                                 shorter), as 16-bit integers: the page keeps
//                                 them so, and would otherwise take in twice
//                                 the bytes only to throw half away
//   { id, endFrame }              where the tune's last event has played out;
//                                 the chunks carry TAIL_SECONDS more, for the
//                                 notes still ringing
// A tune the synthesizer cannot play gets no answer.
// A chunk is sent as soon as it is made, so that playing can start long
// before the whole tune is rendered.
'use strict';

// FluidSynth's own messages (warnings about the SoundFont or the tune) are
// not the player's business.
self.Module = { print() {}, printErr() {} };
importScripts('libfluidsynth-2.4.6.js', 'js-synthesizer.min.js');

const CHUNK_FRAMES = 65536;
// The live player's "stopped" came when the tune's events ran out while its
// last notes still rang; the game's music timer restarts the tune within a
// second, cutting them off.
const TAIL_SECONDS = 1;
// A file that claims to go on for ever must not fill the memory: past this,
// the rendering ends as if the tune did.
const LONGEST_SECONDS = 300;
// How often the player's state is looked at: the live player reported it
// after every block of this many frames.
const BLOCK = 128;

let setup = null;    // the first message
let font = null;     // Promise<ArrayBuffer|null>
let queue = Promise.resolve();

async function fetchFont(url) {
  try {
    const response = await fetch(url);
    return response.ok ? await response.arrayBuffer() : null;
  } catch (e) {
    return null;
  }
}

function toSamples(floats, length) {
  const samples = new Int16Array(length);
  for (let i = 0; i < length; ++i) {
    samples[i] = Math.max(-32768, Math.min(32767, Math.round(floats[i] * 32768)));
  }
  return samples;
}

async function render(id, tune) {
  const bytes = await font;
  if (!bytes) throw new Error('no SoundFont');
  await JSSynth.waitForReady();
  const { sampleRate, settings, interpolation } = setup;
  const synth = new JSSynth.Synthesizer();
  try {
    synth.init(sampleRate, settings);
    synth.setInterpolation(interpolation);
    await synth.loadSFont(bytes.slice(0));
    await synth.addSMFDataToPlayer(tune);
    await synth.playPlayer();
    const longest = Math.ceil(LONGEST_SECONDS * sampleRate / BLOCK) * BLOCK;
    let endFrame = null;
    let frames = 0;
    let last = false;
    const left = new Float32Array(CHUNK_FRAMES);
    const right = new Float32Array(CHUNK_FRAMES);
    while (!last) {
      let filled = 0;
      while (filled < CHUNK_FRAMES) {
        synth.render([left.subarray(filled, filled + BLOCK), right.subarray(filled, filled + BLOCK)]);
        filled += BLOCK;
        frames += BLOCK;
        if (endFrame === null && (!synth.isPlayerPlaying() || frames >= longest)) {
          endFrame = frames;
        }
        if (endFrame !== null && frames >= endFrame + TAIL_SECONDS * sampleRate) {
          last = true;
          break;
        }
      }
      const chunk = [toSamples(left, filled), toSamples(right, filled)];
      self.postMessage({ id, chunk }, chunk.map((c) => c.buffer));
    }
    self.postMessage({ id, endFrame });
  } finally {
    synth.close();
  }
}

self.onmessage = (event) => {
  const message = event.data;
  if (!setup) {
    setup = message;
    font = fetchFont(message.font);
    return;
  }
  const { id, tune } = message;
  queue = queue.then(() => render(id, tune)).catch(() => {});
};
