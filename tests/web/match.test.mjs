// A whole match in the page with a scripted player, at a shortened clock:
// the play rule at every turn, the sounds asked for at the right moments, a
// fresh title whose next match starts at 0 to 0, nothing printed, no failed
// request and nothing stored but the program's own files; then the close box ends the game.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { serve, launch, openGame, siteDir, siteBuilt, until } from './harness.mjs';
import { look, playMatch, waitForForm, nextWait, START_BUTTON, confirmMessage } from './game.mjs';

const skip = !siteBuilt() && `no page built in ${siteDir}`;
const clean = (url) => String(url).replace(/\/+/g, '/');

// Splits the audio log into rounds: each starts where the tune is loaded.
function rounds(log) {
  const out = [];
  for (const entry of log) {
    if (entry.call === 'musicLoad') out.push([]);
    if (out.length) out[out.length - 1].push(entry);
  }
  return out;
}

test('a whole match with a scripted player', { skip, timeout: 240000 }, async (t) => {
  const server = await serve(siteDir);
  const browser = await launch();
  t.after(async () => { await browser.close(); await server.close(); });
  const { page, seen } = await openGame(browser, server.url, { timeDivisor: 200 });

  await waitForForm(page, 'frmTitle');
  assert.deepEqual(await page.evaluate(() => TREVANTA_TEST.audioLog), [],
    'no sound is asked for before a match');

  // The start button has the focus when the title opens: Return starts the match.
  await page.keyboard.press('Enter');
  await waitForForm(page, 'frmMain');
  const story = await playMatch(page, { everyCardRounds: 1 });
  assert.equal(story.end, 'title');
  assert.deepEqual(story.problems, []);
  assert.ok(story.rounds >= 1);

  await t.test('each round: the tune from its first card to its last, a click per card, three per trick won', async () => {
    const log = await page.evaluate(() => TREVANTA_TEST.audioLog);
    const perRound = rounds(log);
    assert.equal(perRound.length, story.rounds, 'the tune is loaded once per round');
    for (const [n, round] of perRound.entries()) {
      assert.ok(clean(round[0].url).endsWith('data/bgm.mid'), `round ${n}: ${round[0].url}`);
      const calls = round.map((e) => e.call);
      const start = calls.indexOf('musicPlayFromStart');
      assert.ok(start > 0 && calls.slice(1, start).every((c) => c === 'musicHalt'),
        `round ${n}: the tune starts at once (${calls.slice(0, 4)})`);
      // The round's end closes the tune: stopped, then freed.
      const halt = calls.indexOf('musicFree', start);
      assert.ok(halt > start && calls[halt - 1] === 'musicHalt', `round ${n}: the tune is stopped and closed`);
      assert.ok(round.slice(start, halt).every((e) => e.call !== 'musicLoad'));
      const during = round.slice(0, halt).filter((e) => e.call === 'playWave');
      const cards = during.filter((e) => clean(e.url).endsWith('data/pi003.wav'));
      const wins = during.filter((e) => clean(e.url).endsWith('data/pi004.wav'));
      assert.equal(cards.length, 52, `round ${n}: one sound per card`);
      assert.equal(wins.length, 39, `round ${n}: three sounds per trick won`);
      assert.equal(during.length, 91, `round ${n}: no other effect`);
      assert.ok(during.every((e) => e.mode === 1), `round ${n}: effects play without waiting`);
      assert.deepEqual(round.slice(halt).filter((e) => e.call === 'playWave'), [],
        `round ${n}: no effect after the tune stops`);
    }
  });

  await t.test('every character of the messages and cards is in the page\'s fonts', async () => {
    const covered = await page.evaluate(async () => (await (await fetch('fonts/characters.txt')).text()));
    assert.ok(story.messages.length >= story.rounds && story.played.length === 13 * story.rounds);
    const shown = [...story.messages, ...story.played].join('').replace(/[\r\n]/g, '');
    const missing = [...new Set(shown)].filter((ch) => !covered.includes(ch));
    assert.deepEqual(missing, []);
  });

  await t.test('the next match starts at 0 to 0', async () => {
    await page.click(START_BUTTON);
    await waitForForm(page, 'frmMsg');
    const now = await look(page);
    assert.equal(now.points, 'Red 0 - 0 Black');
    assert.equal(now.tricks, 'Red 0 - 0 Black');
  });

  await t.test('nothing stored but the program, as an installed app keeps it', async () => {
    const stored = await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      const names = await caches.keys();
      const files = names.length === 1
        ? (await (await caches.open(names[0])).keys()).map((r) => new URL(r.url).pathname.slice(1)) : [];
      return {
        cookie: document.cookie,
        local: localStorage.length,
        session: sessionStorage.length,
        databases: (await indexedDB.databases()).map((d) => d.name),
        caches: names,
        files: files.sort(),
        workers: (await navigator.serviceWorker.getRegistrations()).map((r) => new URL(r.active.scriptURL).pathname),
      };
    });
    const client = await page.createCDPSession();
    const { cookies } = await client.send('Network.getAllCookies');
    const worker = fs.readFileSync(path.join(siteDir, 'sw.js'), 'utf8');
    const version = /BUILD_VERSION = '([^']+)'/.exec(worker)[1];
    const program = JSON.parse(/BUILD_FILES = (\[[^\]]*\])/.exec(worker)[1].replace(/,\s*\]$/, ']'));
    assert.deepEqual({ ...stored, cookies }, {
      cookie: '', local: 0, session: 0, databases: [], cookies: [],
      caches: [`trevanta-${version}`], files: program.sort(), workers: ['/sw.js'],
    });
    assert.ok(program.includes('trevanta.wasm') && program.includes('index.html'));
    assert.ok(program.every((file) => !file.startsWith('licenses/')));
  });

  await t.test('the close box ends the game at once and offers a new start', async () => {
    // The close box is pressed while the game waits for the player's card:
    // a message or a talk window up would refuse it, as designed.
    let state;
    while ((state = await nextWait(page)) === 'message') await confirmMessage(page);
    assert.equal(state, 'turn');
    await page.click('.win:has([data-form="frmMain"]) [data-close]');
    await until(page, () => !!document.querySelector('#ended'));
    const after = await page.evaluate(() => ({
      forms: document.querySelectorAll('[data-form]').length,
      restart: !!document.querySelector('#ended a#restart'),
      last: TREVANTA_TEST.audioLog.slice(-3).map((e) => e.call),
    }));
    assert.equal(after.forms, 0);
    assert.ok(after.restart);
    assert.ok(after.last.includes('shutdown'), `audio shut down: ${after.last}`);
  });

  await t.test('nothing printed, no failed request', () => {
    assert.deepEqual(seen.errors, []);
    assert.deepEqual(seen.console, []);
    assert.deepEqual(seen.failed, []);
  });
});
