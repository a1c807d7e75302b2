// One game at a time per browser, and the ways a game ends: the title's exit
// button and close box leave only the "ended" line with a link that starts
// the game again; input that names no control of its window ends nothing; a
// second tab is refused until the first one is closed.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { serve, launch, openGame, siteDir, siteBuilt, until } from './harness.mjs';
import { waitForForm } from './game.mjs';

const skip = !siteBuilt() && `no page built in ${siteDir}`;

// Runs in the page: what is left on screen once the game has ended.
function endedView() {
  const ended = document.querySelector('#ended');
  const visible = [...document.body.querySelectorAll('*')]
    .filter((el) => el.getClientRects().length > 0 && getComputedStyle(el).visibility !== 'hidden')
    .filter((el) => !ended || !el.contains(ended));
  return {
    forms: document.querySelectorAll('[data-form]').length,
    // The line, without the link under it.
    ended: ended ? [...ended.childNodes].filter((n) => !(n.nodeType === 1 && n.matches('a#restart')))
      .map((n) => n.innerText ?? n.textContent).join('').trim() : null,
    restart: !!document.querySelector('#ended a#restart'),
    outside: visible.filter((el) => !el.closest('#ended')).map((el) => el.tagName),
    calls: (window.TREVANTA_TEST?.audioLog ?? []).map((e) => e.call),
  };
}

test('ending the game and one game per browser', { skip, timeout: 120000 }, async (t) => {
  const server = await serve(siteDir);
  const browser = await launch();
  t.after(async () => { await browser.close(); await server.close(); });

  await t.test('the exit button, then the restart link', async () => {
    const { page, seen } = await openGame(browser, server.url, { timeDivisor: 50 });
    await waitForForm(page, 'frmTitle');
    await page.click('[data-form="frmTitle"] [data-control="cmdExit"]');
    await until(page, () => !!document.querySelector('#ended'));
    const view = await page.evaluate(endedView);
    assert.equal(view.forms, 0);
    assert.ok(view.ended && !view.ended.includes('\n'), `one line: ${view.ended}`);
    assert.ok(view.restart);
    assert.deepEqual(view.outside, [], 'nothing else on screen');
    assert.ok(view.calls.includes('shutdown'));

    await page.click('#restart');
    await waitForForm(page, 'frmTitle');
    // The title's close box ends it the same way.
    await page.click('.win:has([data-form="frmTitle"]) [data-close]');
    await until(page, () => !!document.querySelector('#ended'));
    assert.equal((await page.evaluate(endedView)).forms, 0);
    assert.deepEqual([...seen.errors, ...seen.console, ...seen.failed], []);
    await page.close();
  });

  await t.test('input naming no control of the window is dropped, and what follows it counts', async () => {
    const { page, seen } = await openGame(browser, server.url, { timeDivisor: 50 });
    await waitForForm(page, 'frmTitle');
    await page.evaluate(() => {
      const inside = window.TrevantaPageInside;
      // A name the design lacks, one too long to carry that begins with a
      // real one, a real control of another window, the close box of a
      // window not built: none of them may end the game.
      for (const name of ['cmdQuit', `cmdExit${'x'.repeat(200)}`, 'Command1']) inside.post('frmTitle', name, -1);
      inside.post('frmMain', '', -1);
      inside.post('frmTitle', 'cmdStart', -1);
    });
    await waitForForm(page, 'frmMain');
    assert.equal(await page.$('#ended'), null);
    assert.deepEqual([...seen.errors, ...seen.console, ...seen.failed], []);
    await page.close();
  });

  await t.test('a second tab is refused while the first one runs, and not after', async () => {
    const first = await openGame(browser, server.url, { timeDivisor: 50 });
    await waitForForm(first.page, 'frmTitle');
    const second = await openGame(browser, server.url, { timeDivisor: 50 });
    await until(second.page, () => !!document.querySelector('#already-open'));
    const refused = await second.page.evaluate(() => ({
      forms: document.querySelectorAll('[data-form]').length,
      line: document.querySelector('#already-open').innerText.trim(),
    }));
    assert.equal(refused.forms, 0);
    assert.ok(refused.line && !refused.line.includes('\n'), `one line: ${refused.line}`);
    assert.ok(await first.page.$('[data-form="frmTitle"]'), 'the first game goes on');

    await first.page.close();
    const third = await openGame(browser, server.url, { timeDivisor: 50 });
    await waitForForm(third.page, 'frmTitle');
    for (const s of [first.seen, second.seen, third.seen]) {
      assert.deepEqual([...s.errors, ...s.console, ...s.failed], []);
    }
  });
});
