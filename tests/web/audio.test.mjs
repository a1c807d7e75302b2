// The page's audio layer on its own, in a bare page beside the built site's
// media and data: nothing happens before the player's first gesture; one
// effect at a time; the three effect modes; the tune's player states; odd
// files and paths; shutting down.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { serve, launch, siteDir, siteBuilt, until } from './harness.mjs';

const skip = !siteBuilt() && `no page built in ${siteDir}`;

const PAGE = `<!doctype html><html><head><meta charset="utf-8"><link rel="icon" href="data:,">
<script src="media/audio.js"></script></head><body><button id="gesture">go</button></body></html>`;
// The same with the page's own input layer, which offers every gesture to the audio.
const GESTURES_PAGE = PAGE.replace('</head>', '<script src="input.js"></script></head>');

// Runs before the page: counts AudioContexts, the gestures that asked to
// resume one, and what effect sources do. While `window.refused` is set the
// browser is made to refuse the start, as Safari does in a gesture it does
// not honour: the context stays suspended and resuming it fails.
function spy() {
  window.TREVANTA_TEST = { audioLog: [] };
  window.spied = { contexts: [], resumes: [], starts: [], stops: 0 };
  const Original = window.AudioContext;
  window.AudioContext = class extends Original {
    constructor(...args) {
      super(...args);
      window.spied.contexts.push(this);
      if (window.refused) this.suspend();
    }

    get state() {
      return window.refused ? 'suspended' : super.state;
    }

    resume() {
      window.spied.resumes.push(window.event ? window.event.type : null);
      return window.refused ? Promise.reject(new DOMException('refused', 'NotAllowedError')) : super.resume();
    }
  };
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (...args) {
    window.spied.starts.push({ loop: this.loop, seconds: this.buffer?.duration });
    return start.apply(this, args);
  };
  const stop = AudioBufferSourceNode.prototype.stop;
  AudioBufferSourceNode.prototype.stop = function (...args) {
    window.spied.stops += 1;
    return stop.apply(this, args);
  };
}

test('the audio layer', { skip, timeout: 60000 }, async (t) => {
  const server = await serve(siteDir, { '/audio-check.html': PAGE });
  const browser = await launch();
  t.after(async () => { await browser.close(); await server.close(); });
  const page = await browser.newPage();
  const printed = [];
  page.on('console', (m) => printed.push(`${m.type()}: ${m.text()}`));
  page.on('pageerror', (e) => printed.push(String(e)));
  await page.evaluateOnNewDocument(spy);
  await page.goto(`${server.url}audio-check.html`, { waitUntil: 'load' });

  await t.test('before the first gesture: no audio context, effects resolve silently, a tune waits', async () => {
    const got = await page.evaluate(async () => {
      const A = TrevantaAudio;
      await A.playWave('data//pi003.wav', -1);
      const loaded = await A.musicLoad('data//bgm.mid');
      const started = A.musicPlayFromStart();
      return { contexts: spied.contexts.length, loaded, started, playing: A.musicIsPlaying() };
    });
    // The tune counts as playing, so the music timer does not restart it
    // again and again; it sounds once audio is unlocked.
    assert.deepEqual(got, { contexts: 0, loaded: true, started: true, playing: true });
    await page.evaluate(() => TrevantaAudio.musicHalt());
    assert.equal(await page.evaluate(() => TrevantaAudio.musicIsPlaying()), false);
  });

  await t.test('after it: one effect at a time, in the three modes', async () => {
    await page.evaluate(() => {
      document.getElementById('gesture').addEventListener('pointerdown', () => TrevantaAudio.unlock());
    });
    await page.click('#gesture');
    await page.click('#gesture'); // a second unlock changes nothing
    const got = await page.evaluate(async () => {
      const A = TrevantaAudio;
      const contexts = spied.contexts.length;
      await A.playWave('data//pi003.wav', -1); // resolves when the sound has ended
      const once = spied.starts.length;
      A.playWave('data//pi004.wav', 0);         // loops until replaced
      while (spied.starts.length === once) await new Promise((r) => setTimeout(r, 20));
      const looping = spied.starts.at(-1);
      const stopsBefore = spied.stops;
      await A.playWave('data/pi003.wav', 1);    // replaces it
      return { contexts, once, looping, cutOff: spied.stops - stopsBefore, starts: spied.starts.length };
    });
    assert.equal(got.contexts, 1);
    assert.equal(got.once, 1);
    assert.equal(got.looping.loop, true);
    assert.ok(got.looping.seconds > 0);
    assert.ok(got.cutOff >= 1, 'the looping effect was stopped');
    assert.equal(got.starts, 3);
    // The doubled slash the engine's path joining makes is not sent.
    assert.ok(!server.requests.some((r) => r.includes('//')), server.requests.join(' '));
  });

  await t.test('unplayable effects are silent and resolve at once', async () => {
    const got = await page.evaluate(async () => {
      const before = spied.starts.length;
      await TrevantaAudio.playWave('media/audio.js', -1);     // not a sound
      await TrevantaAudio.playWave('data//no-such.wav', -1);  // missing
      return spied.starts.length - before;
    });
    assert.equal(got, 0);
  });

  await t.test('the tune: only MIDI files load; playing until halted, freed or ended', async () => {
    const got = await page.evaluate(async () => {
      const A = TrevantaAudio;
      const notMidi = await A.musicLoad('data//pi003.wav');
      const missing = await A.musicLoad('data//no-such.mid');
      const playWithout = A.musicPlayFromStart();
      const loaded = await A.musicLoad('data//bgm.mid');
      const started = A.musicPlayFromStart();
      const playing = A.musicIsPlaying();
      A.musicHalt();
      const halted = A.musicIsPlaying();
      const again = A.musicPlayFromStart();
      A.musicFree();
      const freed = A.musicIsPlaying();
      const afterFree = A.musicPlayFromStart();
      return { notMidi, missing, playWithout, loaded, started, playing, halted, again, freed, afterFree };
    });
    assert.deepEqual(got, {
      notMidi: false, missing: false, playWithout: false, loaded: true, started: true,
      playing: true, halted: false, again: true, freed: false, afterFree: false,
    });
  });

  await t.test('shutdown stops everything for good', async () => {
    const got = await page.evaluate(async () => {
      const A = TrevantaAudio;
      await A.musicLoad('data//bgm.mid');
      A.musicPlayFromStart();
      A.playWave('data//pi004.wav', 0);
      await new Promise((r) => setTimeout(r, 200));
      A.shutdown();
      for (let i = 0; i < 250 && spied.contexts[0].state !== 'closed'; i += 1) {
        await new Promise((r) => setTimeout(r, 20));
      }
      const starts = spied.starts.length;
      await A.playWave('data//pi003.wav', -1);
      return {
        playing: A.musicIsPlaying(),
        restarted: A.musicPlayFromStart(),
        state: spied.contexts[0].state,
        newEffects: spied.starts.length - starts,
        log: TREVANTA_TEST.audioLog.map((e) => e.call).slice(-3),
      };
    });
    assert.deepEqual(got, {
      playing: false, restarted: false, state: 'closed', newEffects: 0,
      log: ['shutdown', 'playWave', 'musicPlayFromStart'],
    });
  });

  await t.test('nothing printed but the missing files', async () => {
    await until(page, () => true);
    const other = printed.filter((line) => !line.startsWith('error: Failed to load resource'));
    assert.deepEqual(other, []);
    assert.equal(printed.length, 2, printed.join('\n'));
  });
});

test('a start the browser refuses is asked for again at each gesture until one starts it', { skip, timeout: 60000 }, async (t) => {
  const server = await serve(siteDir, { '/gestures.html': GESTURES_PAGE });
  const browser = await launch();
  t.after(async () => { await browser.close(); await server.close(); });
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(spy);
  await page.evaluateOnNewDocument(() => { window.refused = true; });
  await page.goto(`${server.url}gestures.html`, { waitUntil: 'load' });

  // A click (pointerdown, pointerup, click), a tap's end and a key: each asks.
  await page.click('#gesture');
  await page.evaluate(() => document.getElementById('gesture').dispatchEvent(new TouchEvent('touchend', { bubbles: true })));
  await page.keyboard.press('KeyA');
  const refused = await page.evaluate(() => ({ contexts: spied.contexts.length, resumes: spied.resumes, state: spied.contexts[0].state }));
  assert.deepEqual(refused, {
    contexts: 1, resumes: ['pointerdown', 'pointerup', 'click', 'touchend', 'keydown'], state: 'suspended',
  });

  // The browser would now let it start: the next gesture starts it, and it plays.
  await page.evaluate(() => { window.refused = false; });
  await until(page, () => spied.contexts[0].state === 'suspended', undefined, 10000, 50);
  await page.keyboard.press('KeyB');
  await until(page, () => spied.contexts[0].state === 'running', undefined, 10000, 50);
  const played = await page.evaluate(async () => {
    await TrevantaAudio.playWave('data//pi003.wav', -1);
    return spied.starts.length;
  });
  assert.equal(played, 1);
  // Started once: later gestures leave it to the game.
  const asked = await page.evaluate(() => spied.resumes.length);
  await page.click('#gesture');
  await page.keyboard.press('KeyC');
  assert.equal(await page.evaluate(() => spied.resumes.length), asked);
  assert.equal(await page.evaluate(() => spied.contexts.length), 1);
});
