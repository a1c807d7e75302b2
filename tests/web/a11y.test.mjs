// The page for a player with a keyboard and a screen reader: a round played
// by keys alone with every event told in the live region, 確認 guarded
// against presses made before the message could be read, browser zoom that
// really enlarges the game, and 遊び方 over a running game.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { serve, launch, openGame, siteDir, siteBuilt, until } from './harness.mjs';
import { look, nextWait, waitForForm, acceptable, confirmMessage, playTurn, focusRing, ringProblems, recordAnnouncements, checkTold, recentReading, checkKeysInMessage, ask, KEYS, HUMAN_TURN } from './game.mjs';

const skip = !siteBuilt() && `no page built in ${siteDir}`;
const LIST = '[data-form="frmMain"] [data-control="lstTefuda"]';

// Each key moves on from the selection the game has made, so each waits for it.
async function selectByKeys(page, index) {
  const selected = (n) => until(page, ([sel, k]) =>
    document.querySelector(sel)?.children[k]?.getAttribute('aria-selected') === 'true', [LIST, n]);
  await page.keyboard.press('Home');
  await selected(0);
  for (let i = 1; i <= index; i += 1) {
    await page.keyboard.press('ArrowDown');
    await selected(i);
  }
}

// Runs in the page: the hand as a reader finds it, and the play button's
// reason as read.
function handAndButton(sel) {
  const list = document.querySelector(sel);
  const button = document.querySelector('[data-form="frmMain"] [data-control="cmdOutput"]');
  return {
    current: [...list.children].indexOf(document.getElementById(list.getAttribute('aria-activedescendant'))),
    selected: [...list.children].findIndex((item) => item.getAttribute('aria-selected') === 'true'),
    focus: document.activeElement?.dataset.control,
    why: document.getElementById(button.getAttribute('aria-describedby'))?.textContent,
  };
}

test('a round by keyboard alone, told once in the live region, the table read on asking', { skip, timeout: 240000 }, async (t) => {
  const server = await serve(siteDir);
  const browser = await launch();
  t.after(async () => { await browser.close(); await server.close(); });
  const { page, seen } = await openGame(browser, server.url, { timeDivisor: 50 });
  await page.evaluateOnNewDocument(recordAnnouncements);
  await page.reload({ waitUntil: 'load' });
  await waitForForm(page, 'frmTitle');
  await page.keyboard.press('Enter');
  const problems = [];
  const mine = [];
  let messages = 0;
  let refusedByReturn = false;
  while (messages < 3) {
    const state = await nextWait(page);
    if (state === 'message') {
      if (messages === 0) problems.push(...await checkKeysInMessage(page));
      // The focused 確認 reads what it confirms: a reader may say nothing
      // of the dialog around it.
      const read = await page.evaluate(() => {
        const button = document.activeElement;
        const text = document.querySelector('[data-form="frmMsg"] [data-control="lblMsg"]').textContent;
        return { button: button?.textContent, description: document.getElementById(button?.getAttribute('aria-describedby'))?.textContent, text };
      });
      if (read.button !== '確認' || read.description !== read.text) problems.push(`the message reads ${JSON.stringify(read)}`);
      await confirmMessage(page);
      messages += 1;
      continue;
    }
    const focus = await page.evaluate((sel) => document.activeElement === document.querySelector(sel), LIST);
    if (!focus) problems.push(`turn ${mine.length + 1}: the focus is not in 手札`);
    else if (mine.length === 0) problems.push(...ringProblems(await page.evaluate(focusRing)));
    const before = await look(page);
    const ok = acceptable(before.hand, before.lead, before.trump);
    const choice = ok.indexOf(true);
    // The turn starts on the first card the rule allows, not chosen: the
    // hand reads it as the focus comes, the play button stays off.
    const start = await page.evaluate(handAndButton, LIST);
    if (start.current !== choice || start.selected !== -1 || before.playEnabled) {
      problems.push(`turn ${mine.length + 1}: the turn starts on ${JSON.stringify(start)}, the button ${before.playEnabled ? 'on' : 'off'}; allowed first: ${choice}`);
    }
    if (mine.length === 0) {
      // The table read on asking, as it shows: the cards in the order they
      // were played, the suits, the counts and points, whose turn, and the
      // last lines told.
      const said = await page.evaluate(() => window.said);
      const plays = said.flatMap((p) => p.split('。')).filter((line) => /^(リシア|ゾルタ|トキマル) /.test(line));
      const expected = [
        [KEYS.cards, `場の札 ${plays.join('、') || 'なし'}`],
        [KEYS.suits, `台札 ${before.lead || 'なし'}、切り札 ${before.trump}`],
        [KEYS.scores, `現ラウンドの勝ち数 ${before.tricks}、チーム別得点 ${before.points}`],
        [KEYS.turn, HUMAN_TURN],
        [KEYS.recent, recentReading(said)],
      ];
      for (const [key, reading] of expected) {
        const heard = await ask(page, key);
        if (heard !== reading) problems.push(`key ${key} read "${heard}", the table shows "${reading}"`);
      }
      if (JSON.stringify(await look(page)) !== JSON.stringify(before)) problems.push('a reading key changed the table');
    }
    if (mine.length % 3 === 0) {
      // Return plays the card the turn started on, unchosen.
      await page.keyboard.press('Enter');
      await until(page, ([sel, n]) => (document.querySelector(sel)?.children.length ?? 0) < n, [LIST, before.hand.length]);
      mine.push(before.hand[choice]);
      continue;
    }
    const refused = ok.indexOf(false);
    if (refused >= 0) {
      await selectByKeys(page, refused);
      const heard = await page.evaluate((sel) => {
        const list = document.querySelector(sel);
        const item = document.getElementById(list.getAttribute('aria-activedescendant'));
        const button = document.querySelector('[data-form="frmMain"] [data-control="cmdOutput"]');
        const why = document.getElementById(button.getAttribute('aria-describedby'));
        return { item: item && item.getAttribute('aria-label'), why: why && why.textContent };
      }, LIST);
      if (!heard.item || !heard.item.includes('出せません') || !heard.why) {
        problems.push(`${before.hand[refused]}: a refused card is not said to be refused (${JSON.stringify(heard)})`);
      }
      if (!refusedByReturn) {
        // Return on it plays nothing and says why.
        refusedByReturn = true;
        const why = await ask(page, 'Enter');
        if (why !== heard.why) problems.push(`Return on a refused card said "${why}", not "${heard.why}"`);
        if ((await look(page)).hand.length !== before.hand.length) problems.push('Return played a refused card');
      }
    }
    if (mine.length === 1) {
      // The button pressed while off says why.
      const { why: expected } = await page.evaluate(handAndButton, LIST);
      await page.keyboard.press('Tab');
      const why = await ask(page, 'Space');
      if (!expected || why !== expected) problems.push(`the button pressed while off said "${why}", not "${expected}"`);
      await page.keyboard.down('Shift');
      await page.keyboard.press('Tab');
      await page.keyboard.up('Shift');
    }
    if (mine.length === 4) {
      // An arrow past the hand's first or last card says the card again, and
      // that it is the end.
      await selectByKeys(page, before.hand.length - 1);
      const last = await ask(page, 'ArrowDown');
      if (!last.endsWith('、最後の札')) problems.push(`Down on the last card said "${last}"`);
      await selectByKeys(page, 0);
      const first = await ask(page, 'ArrowUp');
      if (!first.endsWith('、最初の札')) problems.push(`Up on the first card said "${first}"`);
    }
    await selectByKeys(page, choice);
    if (mine.length % 3 === 2) {
      // Return on the hand plays the chosen card; the focus stays there.
      await page.keyboard.press('Enter');
    } else {
      // The play button is the next stop after the hand.
      await page.keyboard.press('Tab');
      const onButton = await page.evaluate(() => document.activeElement?.dataset.control);
      if (onButton !== 'cmdOutput') problems.push(`Tab from 手札 reached ${onButton}`);
      else if (mine.length === 1) problems.push(...ringProblems(await page.evaluate(focusRing)));
      const answers = await page.evaluate(() => window.answers.length);
      await page.keyboard.press('Space');
      await until(page, ([sel, n]) => (document.querySelector(sel)?.children.length ?? 0) < n, [LIST, before.hand.length]);
      // The play is confirmed in the live log, and nothing else is said.
      const said = await page.evaluate((n) => window.answers.slice(n), answers);
      if (said.length > 0) problems.push(`the play by the button also said ${JSON.stringify(said)}`);
    }
    await until(page, ([sel, n]) => (document.querySelector(sel)?.children.length ?? 0) < n, [LIST, before.hand.length]);
    mine.push(before.hand[choice]);
  }
  assert.equal(mine.length, 13);

  // Trick by trick, in order and once each (game.mjs, checkTold).
  const said = await page.evaluate(() => window.said);
  const names = await page.evaluate(() => [0, 1, 2, 3].map((i) =>
    document.querySelector(`[data-form="frmMain"] [data-control="lblName"][data-index="${i}"]`).textContent));
  const { tricks, mine: confirmed, problems: told } = checkTold(said, names);
  problems.push(...told);
  assert.equal(tricks, 13, `every trick told: ${said.join(' / ')}`);
  assert.deepEqual(confirmed, mine, 'each card the player played confirmed once');
  // The play button never changed its reason while it had the focus: a
  // reader says a new one at once, and after a play it would sound like a
  // refusal of the card.
  assert.deepEqual(await page.evaluate(() => window.whyOnFocus), []);
  // No name of their own read before every line.
  assert.deepEqual(await page.evaluate(() => [...document.querySelectorAll('#announcer > *, #table-reading')]
    .map((region) => region.getAttribute('aria-label') || region.getAttribute('aria-labelledby'))), [null, null, null, null]);
  // A talk window leaves the focus where it was, and it was somewhere.
  const talkFocus = await page.evaluate(() => window.talkFocus);
  assert.ok(talkFocus.length >= 78, `talk windows seen: ${talkFocus.length}`);
  for (let i = 0; i + 1 < talkFocus.length; i += 2) {
    const [shown, gone] = [talkFocus[i], talkFocus[i + 1]];
    if (shown[1] !== gone[1] || shown[1] === 'BODY') problems.push(`a talk window moved the focus: ${shown} ${gone}`);
  }
  assert.deepEqual(problems, []);
  assert.deepEqual([...seen.errors, ...seen.console, ...seen.failed], []);
});

// Runs in the page before it starts: presses 確認 (a click, and Return) in
// the same moment the first message window appears, and notes whether that
// was before the window took presses.
function pressAtOnce() {
  new MutationObserver((changes, observer) => {
    const win = document.querySelector('[data-window="frmMsg"]');
    if (!win) return;
    observer.disconnect();
    win.querySelector('button').click();
    window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true }));
    window.pressedEarly = !win.hasAttribute('data-ready');
  }).observe(document, { childList: true, subtree: true });
}

test('確認 takes no press within 300 ms of the message appearing', { skip, timeout: 120000 }, async (t) => {
  const server = await serve(siteDir);
  const browser = await launch();
  t.after(async () => { await browser.close(); await server.close(); });
  const { page } = await openGame(browser, server.url, { timeDivisor: 1 });
  await page.evaluateOnNewDocument(pressAtOnce);
  await page.reload({ waitUntil: 'load' });
  await waitForForm(page, 'frmTitle');
  await page.keyboard.press('Enter');
  await until(page, () => !!document.querySelector('[data-window="frmMsg"][data-ready]'));
  assert.equal(await page.evaluate(() => window.pressedEarly), true, 'the presses came before the window took them');
  assert.ok(await page.$('[data-form="frmMsg"]'), 'the message is still there');
  await page.keyboard.press('Enter');
  await until(page, () => !document.querySelector('[data-form="frmMsg"]'));
});

test('200 % zoom: the windows keep their size and the page scrolls', { skip, timeout: 120000 }, async (t) => {
  const server = await serve(siteDir);
  const browser = await launch();
  t.after(async () => { await browser.close(); await server.close(); });
  const sizes = [];
  for (const viewport of [{ width: 1024, height: 768 }, { width: 512, height: 384, deviceScaleFactor: 2 }]) {
    const { page } = await openGame(browser, server.url, { timeDivisor: 50, viewport });
    await waitForForm(page, 'frmTitle');
    await page.keyboard.press('Enter');
    await waitForForm(page, 'frmMsg');
    // Drawn size in device pixels of the table, the message and their text.
    sizes.push(await page.evaluate(() => {
      const dpr = window.devicePixelRatio;
      const rect = (sel) => document.querySelector(sel).getBoundingClientRect();
      const text = document.querySelector('[data-form="frmMsg"] [data-control="lblMsg"]');
      const table = rect('[data-form="frmMain"]');
      return {
        table: [table.width * dpr, table.height * dpr],
        message: rect('[data-form="frmMsg"]').width * dpr,
        text: parseFloat(getComputedStyle(text).fontSize) * (text.getBoundingClientRect().height / text.offsetHeight) * dpr,
        reach: document.scrollingElement.scrollWidth >= table.right + window.scrollX
          && document.scrollingElement.scrollHeight >= table.bottom + window.scrollY,
        link: !!document.getElementById('rules-link'),
      };
    }));
    // The message, at any zoom, is where the player sees it.
    const inSight = await page.evaluate(() => {
      const r = document.querySelector('[data-form="frmMsg"]').getBoundingClientRect();
      return r.left >= 0 && r.top >= 0 && r.right <= innerWidth && r.bottom <= innerHeight;
    });
    assert.ok(inSight, `the message is in sight at ${viewport.width}x${viewport.height}`);
    await page.close();
  }
  const [normal, zoomed] = sizes;
  assert.deepEqual(zoomed.table, normal.table.map((v) => v * 2), 'the table twice as large');
  assert.equal(zoomed.message, normal.message * 2, 'the message twice as large');
  assert.equal(zoomed.text, normal.text * 2, 'the message text twice as large');
  assert.ok(zoomed.reach, 'the whole table can be scrolled to');
});

test('遊び方 opens over a running game and gives the focus back', { skip, timeout: 120000 }, async (t) => {
  const server = await serve(siteDir);
  const browser = await launch();
  t.after(async () => { await browser.close(); await server.close(); });
  // The real clock: a computer's turn lasts long enough to open the panel in.
  const { page, seen } = await openGame(browser, server.url, { timeDivisor: 1 });
  const description = await page.$eval('meta[name="description"]', (m) => m.content);
  assert.ok(description.includes('トレヴァンタ'));
  await waitForForm(page, 'frmTitle');
  await page.keyboard.press('Enter');
  await waitForForm(page, 'frmMsg');
  await confirmMessage(page);
  // On to a computer's turn (playing the player's card if the player leads).
  for (;;) {
    const state = await until(page, (turn) => {
      const ctl = (name, i) => document.querySelector(`[data-form="frmMain"] [data-control="${name}"][data-index="${i}"]`);
      const phase = document.querySelector('[data-form="frmMain"] [data-control="lblPhase"]')?.textContent;
      const seat = [0, 1, 2, 3].find((i) => phase === `${ctl('lblName', i)?.textContent}のターン`);
      if (seat === undefined || !ctl('lblBafuda', seat).hidden) return null;
      return phase === turn ? 'turn' : 'computer';
    }, HUMAN_TURN, 30000).then((h) => h.jsonValue());
    if (state === 'computer') break;
    await playTurn(page);
  }
  // Opened while the computer speaks: the talk window closing afterwards
  // leaves the focus in the panel.
  // The speaker's card is not on the table while it speaks: what lies there
  // then is what the table must change from.
  const cards = '[data-form="frmMain"] [data-control="lblBafuda"]:not([hidden])';
  const before = await until(page, (sel) => document.querySelector('[data-form="frmTalkMsg"]')
    && { count: document.querySelectorAll(sel).length }, cards, 30000).then((h) => h.jsonValue()).then((v) => v.count);
  await page.click('#rules-link');
  await until(page, () => !document.getElementById('rules').hidden
    && document.activeElement === document.getElementById('rules-title'));
  await until(page, () => !document.querySelector('[data-form="frmTalkMsg"]'));
  assert.ok(await page.evaluate(() => document.getElementById('rules').contains(document.activeElement)),
    'the focus stays in 遊び方 when the talk window closes');
  const text = await page.$eval('#rules', (el) => el.textContent);
  for (const words of ['チーム', '切り札', '台札', '勝った人の次の席', '7点']) assert.ok(text.includes(words), words);
  // The game goes on under the open panel: the computer's card reaches the
  // table (and, on a loaded machine, its trick may already have been cleared).
  await until(page, ([sel, count]) => !document.getElementById('rules').hidden
    && document.querySelectorAll(sel).length !== count, [cards, before], 30000);
  // The player's turn begins while the panel is open: the reader keeps
  // reading, and closing the panel then gives the focus to 手札.
  await until(page, (turn) => {
    const phase = document.querySelector('[data-form="frmMain"] [data-control="lblPhase"]')?.textContent;
    const mine = document.querySelector('[data-form="frmMain"] [data-control="lblBafuda"][data-index="3"]');
    return phase === turn && mine && mine.hidden && !document.querySelector('[data-form="frmMsg"]');
  }, HUMAN_TURN, 30000);
  assert.ok(await page.evaluate(() => document.getElementById('rules').contains(document.activeElement)),
    'the focus stays in 遊び方 when the turn begins');
  await page.keyboard.press('Escape');
  await until(page, () => document.getElementById('rules').hidden
    && document.activeElement === document.querySelector('[data-form="frmMain"] [data-control="lstTefuda"]'));
  assert.deepEqual([...seen.errors, ...seen.console, ...seen.failed], []);
});
