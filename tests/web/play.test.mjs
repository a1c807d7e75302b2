// A new player's first visit in the engine under test (TREVANTA_WEB_ENGINE):
// the title, the game's keys in the deal's message and in 遊び方 over it, a
// round played by mouse with the play button lit only for the cards the
// rule allows and every event told in the live log, 手札 scrolled
// by whole items, axe-core at each state met; then, with the server gone,
// the game started again from the browser's cache and played.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { serve, launch, openGame, siteDir, siteBuilt, until, engine, repoRoot } from './harness.mjs';
import { nextWait, waitForForm, confirmMessage, playTurn, playRound, recordAnnouncements, checkTold, checkKeysInMessage } from './game.mjs';

const skip = !siteBuilt() && `no page built in ${siteDir}`;
const AXE = fs.readFileSync(createRequire(path.join(repoRoot, 'web/package.json')).resolve('axe-core/axe.min.js'), 'utf8');
const LIST = '[data-form="frmMain"] [data-control="lstTefuda"]';

// axe-core's WCAG 2.0-2.2 A and AA rules on the page as it is.
async function axeFinds(page, state) {
  if (!(await page.evaluate(() => Boolean(window.axe)))) await page.evaluate(AXE);
  const found = await page.evaluate(async () => (await window.axe.run(document, {
    runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa'] },
  })).violations.map((v) => `${v.id} (${v.nodes.map((n) => n.target.join(' ')).join(', ')})`));
  return found.map((v) => `${state}: ${v}`);
}

// Runs in the page: how 手札 is scrolled, in items, and whether its
// selection is wholly in sight.
function listView(sel) {
  const list = document.querySelector(sel);
  const items = [...list.children];
  const size = items[0].offsetHeight;
  const selected = items.find((item) => item.getAttribute('aria-selected') === 'true');
  const box = list.getBoundingClientRect();
  const r = selected && selected.getBoundingClientRect();
  return {
    first: list.scrollTop / size,
    inSight: !!r && r.top >= box.top + list.clientTop && r.bottom <= box.top + list.clientTop + list.clientHeight,
    bar: !document.querySelector('[data-form="frmMain"] .list-bar').hidden,
  };
}

const since = (page) => page.evaluate(() => performance.now());

test(`a first visit, a round and an offline start, in ${engine}`, { skip, timeout: 280000 }, async (t) => {
  let server = await serve(siteDir);
  const browser = await launch();
  t.after(async () => { await browser.close(); await server.close(); });
  const visit = await openGame(browser, server.url, { timeDivisor: 50, init: recordAnnouncements });
  const { page } = visit;
  const found = [];
  await waitForForm(page, 'frmTitle');
  t.diagnostic(`the title after ${Math.round(await since(page))} ms (the splash shortened 50 times)`);
  found.push(...await axeFinds(page, 'title'));
  await page.click('[data-form="frmTitle"] [data-control="cmdStart"]');
  await waitForForm(page, 'frmMsg');
  found.push(...await axeFinds(page, 'deal message'));
  assert.deepEqual(await checkKeysInMessage(page), []);
  await confirmMessage(page);
  assert.equal(await nextWait(page), 'turn');
  found.push(...await axeFinds(page, 'player\'s turn'));

  // 手札 shown from its top; End selects the last card, which comes into
  // sight with the top item whole; the bar's up arrow moves one item.
  await page.click(`${LIST} [role="option"]`);
  await page.keyboard.press('End');
  await until(page, (sel) => document.querySelector(sel).lastElementChild.getAttribute('aria-selected') === 'true', LIST);
  const end = await page.evaluate(listView, LIST);
  await page.click('[data-form="frmMain"] .list-bar-up');
  await until(page, ([sel, first]) => document.querySelector(sel).scrollTop < first
    * document.querySelector(sel).firstElementChild.offsetHeight, [LIST, end.first]);
  const up = await page.evaluate(listView, LIST);
  assert.deepEqual({ end, up: up.first }, { end: { first: 8, inSight: true, bar: true }, up: 7 });

  const started = Date.now();
  const round = await playRound(page);
  t.diagnostic(`a round played in ${Date.now() - started} ms`);
  assert.deepEqual(round.problems, []);
  assert.equal(round.end, 'message');
  found.push(...await axeFinds(page, 'end of the round'));
  assert.deepEqual(found, []);

  // The live log: the round told trick by trick, each fact once.
  const said = await page.evaluate(() => window.said);
  const told = checkTold(said, ['リシア', 'ゾルタ', 'トキマル', 'あなた']);
  assert.deepEqual(told, { tricks: 13, mine: round.played, problems: [] }, said.join(' / '));
  t.diagnostic(`${said.length} additions to the live log`);
  assert.deepEqual(await visit.problems(), []);

  // The program is kept once the title has been up: with the server gone,
  // the game starts and plays from the browser's cache.
  await until(page, async () => (await navigator.serviceWorker.getRegistration())?.active?.state === 'activated',
    undefined, 60000, 100);
  await page.close();
  await server.close();
  const offline = await openGame(browser, server.url, { timeDivisor: 50 });
  await waitForForm(offline.page, 'frmTitle', 60000);
  t.diagnostic(`offline, the title after ${Math.round(await since(offline.page))} ms`);
  await offline.page.click('[data-form="frmTitle"] [data-control="cmdStart"]');
  let state;
  while ((state = await nextWait(offline.page, 60000)) === 'message') await confirmMessage(offline.page);
  assert.equal(state, 'turn');
  assert.deepEqual((await playTurn(offline.page)).problems, []);
  assert.ok(await offline.page.evaluate(() => Boolean(navigator.serviceWorker.controller)), 'served by the service worker');
  assert.deepEqual(await offline.problems(), []);
  server = await serve(siteDir);
});
