// Renders the background tune offline with the page's synthesizer and
// SoundFont under several settings and prints, for each, the peak and RMS
// level of the rendering, the most voices sounding at once, and how long the
// rendering took (a rough guide to the synthesizer's share of the audio
// thread while the tune plays), and how far a rendering differs from the one
// before it at the same rate (the level of the difference signal below the
// rendering's own). Reported only, never asserted by the tests.
//
//   node measure/measure-web-tune.mjs [site folder]
import path from 'node:path';
import { serve, launch, repoRoot } from '../tests/web/harness.mjs';

const site = path.resolve(process.argv[2] || path.join(repoRoot, 'build/web/site'));

const PAGE = `<!doctype html><html><head><meta charset="utf-8"><link rel="icon" href="data:,">
<script src="media/libfluidsynth-2.4.6.js"></script><script src="media/js-synthesizer.min.js"></script>
</head><body></body></html>`;

// FluidSynth's defaults as js-synthesizer sets them, then the lighter choices.
const CASES = [
  { name: 'defaults, 48000 Hz', rate: 48000, interp: 4, settings: {} },
  { name: 'no reverb/chorus, 48000 Hz', rate: 48000, interp: 4,
    settings: { reverbActive: false, chorusActive: false } },
  { name: 'no reverb/chorus, linear, 48000 Hz', rate: 48000, interp: 1,
    settings: { reverbActive: false, chorusActive: false } },
  { name: 'no reverb/chorus, linear, 32 voices, 48000 Hz', rate: 48000, interp: 1,
    settings: { reverbActive: false, chorusActive: false, polyphony: 32 } },
  { name: 'no reverb/chorus, linear, 32 voices, 32000 Hz', rate: 32000, interp: 1,
    settings: { reverbActive: false, chorusActive: false, polyphony: 32 } },
  { name: 'no reverb/chorus, linear, 32 voices, 22050 Hz', rate: 22050, interp: 1,
    settings: { reverbActive: false, chorusActive: false, polyphony: 32 } },
];

async function render({ rate, interp, settings }) {
  await JSSynth.waitForReady();
  const font = await (await fetch('media/TimGM6mb.sf2')).arrayBuffer();
  const tune = await (await fetch('data/bgm.mid')).arrayBuffer();
  const synth = new JSSynth.Synthesizer();
  synth.init(rate, settings);
  synth.setInterpolation(interp);
  await synth.loadSFont(font);
  await synth.addSMFDataToPlayer(tune);
  await synth.playPlayer();
  const block = 128;
  const limit = rate * 600;
  const out = [new Float32Array(limit), new Float32Array(limit)];
  let peak = 0;
  let sumSquares = 0;
  let frames = 0;
  let voices = 0;
  let tail = rate; // one second after the player stops, for the releases
  let busy = 0;
  while (tail > 0 && frames + block <= limit) {
    const left = out[0].subarray(frames, frames + block);
    const right = out[1].subarray(frames, frames + block);
    const t0 = performance.now();
    synth.render([left, right]);
    busy += performance.now() - t0;
    for (let i = 0; i < block; ++i) {
      peak = Math.max(peak, Math.abs(left[i]), Math.abs(right[i]));
      sumSquares += left[i] * left[i] + right[i] * right[i];
    }
    frames += block;
    voices = Math.max(voices, Module._fluid_synth_get_active_voice_count(synth.getRawSynthesizer()));
    if (!synth.isPlayerPlaying()) tail -= block;
  }
  synth.close();
  const db = (x) => (20 * Math.log10(x)).toFixed(1);
  // The difference from the previous rendering at this rate, over the
  // frames both have.
  let differenceDb = null;
  const previous = globalThis.lastRendering;
  if (previous && previous.rate === rate) {
    const n = Math.min(frames, previous.frames);
    let diff = 0;
    let own = 0;
    for (let c = 0; c < 2; ++c) {
      for (let i = 0; i < n; ++i) {
        const d = out[c][i] - previous.out[c][i];
        diff += d * d;
        own += out[c][i] * out[c][i];
      }
    }
    differenceDb = (10 * Math.log10(diff / own)).toFixed(1);
  }
  globalThis.lastRendering = { rate, frames, out };
  return {
    seconds: (frames / rate).toFixed(1),
    peakDb: db(peak),
    rmsDb: db(Math.sqrt(sumSquares / (2 * frames))),
    voices,
    renderMsPerSecond: (busy / (frames / rate)).toFixed(2),
    differenceDb,
  };
}

const server = await serve(site, { '/tune-check.html': PAGE });
const browser = await launch();
try {
  const page = await browser.newPage();
  await page.goto(`${server.url}tune-check.html`, { waitUntil: 'load' });
  for (const c of CASES) {
    const r = await page.evaluate(render, c);
    console.log(`${c.name}: ${r.seconds} s, peak ${r.peakDb} dBFS, RMS ${r.rmsDb} dBFS, `
      + `peak voices ${r.voices}, ${r.renderMsPerSecond} ms of rendering per second of tune`
      + (r.differenceDb === null ? '' : `, differs from the previous by ${r.differenceDb} dB`));
  }
} finally {
  await browser.close();
  await server.close();
}
