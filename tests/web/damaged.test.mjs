// Odd data files. With every data file missing, empty or full of random
// bytes the page still plays a whole match to a fresh title, silently: blank
// pictures, no sound, no music, and nothing printed but the browser's own
// note of each missing file. And any tune put in place of the game's plays:
// a short one is started again each time it ends, as the desktop's timer does.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { serve, launch, openGame, siteDir, siteBuilt, until } from './harness.mjs';
import { playMatch, waitForForm, confirmMessage } from './game.mjs';

const skip = !siteBuilt() && `no page built in ${siteDir}`;
// TREVANTA_WEB_CASE picks one case (tune, missing, empty, random), so that the
// test runner can spread the cases over processes; unset, all run.
const only = process.env.TREVANTA_WEB_CASE;
const picked = (name) => !only || only === name;
const DATA = ['lisia.jpg', 'zolta.jpg', 'tokimaru.jpg', 'player.jpg', 'pi003.wav', 'pi004.wav', 'bgm.mid'];

// The same bytes every run.
function noise(length, seed) {
  const out = Buffer.alloc(length);
  let x = seed >>> 0 || 1;
  for (let i = 0; i < length; i += 1) {
    x ^= x << 13; x >>>= 0;
    x ^= x >>> 17;
    x ^= x << 5; x >>>= 0;
    out[i] = x & 0xff;
  }
  return out;
}

// A copy of the site whose data folder is spoilt in one way. Everything but
// data/ is linked, not copied.
function spoiltSite(how) {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), `trevanta-site-${how}-`));
  for (const entry of fs.readdirSync(siteDir)) {
    if (entry !== 'data') fs.symlinkSync(path.join(siteDir, entry), path.join(root, entry));
  }
  fs.mkdirSync(path.join(root, 'data'));
  DATA.forEach((name, i) => {
    const file = path.join(root, 'data', name);
    if (how === 'empty') fs.writeFileSync(file, '');
    if (how === 'random') fs.writeFileSync(file, noise(4096 + 977 * i, 0x9e3779b9 + i));
  });
  return root;
}

// A type 0 MIDI file with one quarter note at 120 beats a minute: half a second.
function shortTune() {
  const track = Buffer.from([
    0x00, 0xC0, 0x00,             // piano
    0x00, 0x90, 0x3C, 0x60,       // note on, middle C
    0x83, 0x60, 0x80, 0x3C, 0x40, // 480 ticks later, note off
    0x00, 0xFF, 0x2F, 0x00,       // end of track
  ]);
  const header = Buffer.from([0x4D, 0x54, 0x68, 0x64, 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0]);
  const length = Buffer.alloc(4);
  length.writeUInt32BE(track.length);
  return Buffer.concat([header, Buffer.from('MTrk'), length, track]);
}

test('a tune shorter than a round starts again each time it ends', { skip: skip || !picked('tune'), timeout: 60000 }, async (t) => {
  const root = spoiltSite('none');
  fs.writeFileSync(path.join(root, 'data', 'bgm.mid'), shortTune());
  for (const name of DATA.filter((n) => n !== 'bgm.mid')) {
    fs.copyFileSync(path.join(siteDir, 'data', name), path.join(root, 'data', name));
  }
  const server = await serve(root);
  const browser = await launch();
  t.after(async () => {
    await browser.close();
    await server.close();
    fs.rmSync(root, { recursive: true, force: true });
  });
  const { page, seen } = await openGame(browser, server.url, { timeDivisor: 20 });
  await waitForForm(page, 'frmTitle');
  await page.keyboard.press('Enter');
  await waitForForm(page, 'frmMsg');
  await confirmMessage(page);
  // The game now waits for the player (or a computer plays): the music
  // timer keeps ticking, and each end of the tune brings a new start.
  await until(page, () => TREVANTA_TEST.audioLog.filter((e) => e.call === 'musicPlayFromStart').length >= 3,
    undefined, 40000, 100);
  const music = await page.evaluate(() => TREVANTA_TEST.audioLog.map((e) => e.call).filter((c) => c !== 'playWave'));
  assert.equal(music.filter((c) => c === 'musicLoad').length, 1, `all in one round: ${music}`);
  assert.deepEqual([...seen.errors, ...seen.console, ...seen.failed], []);
});

const damages = ['missing', 'empty', 'random'].filter(picked);
test('whole matches on damaged data files', { skip: skip || damages.length === 0, timeout: 240000 }, async (t) => {
  const browser = await launch();
  t.after(() => browser.close());
  for (const how of damages) {
    await t.test(`every data file ${how}`, async () => {
      const root = spoiltSite(how);
      const server = await serve(root);
      try {
        const { page, seen } = await openGame(browser, server.url, { timeDivisor: 200 });
        await waitForForm(page, 'frmTitle');
        await page.keyboard.press('Enter');
        await waitForForm(page, 'frmMain');
        const story = await playMatch(page);
        assert.equal(story.end, 'title');
        assert.deepEqual(story.problems, []);
        assert.deepEqual(seen.errors, []);
        const notMissing = seen.console.filter((line) => !line.startsWith('error: Failed to load resource'));
        assert.deepEqual(notMissing, []);
        if (how !== 'missing') assert.deepEqual(seen.failed, []);
        assert.ok(seen.failed.every((f) => DATA.some((name) => f.includes(`/data/${name} `))),
          `only data files fail: ${seen.failed}`);
        await page.close();
      } finally {
        await server.close();
        fs.rmSync(root, { recursive: true, force: true });
      }
    });
  }
});
