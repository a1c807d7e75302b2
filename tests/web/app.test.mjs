// The page as an app: Chromium finds nothing that stops its install and the
// manifest's icons load; after one visit the game starts and plays with the
// server gone; a newer build served later waits while a match runs and takes
// over at the next start, its older cache removed; and the page's policy
// lets in only the program itself.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { serve, launch, openGame, siteDir, siteBuilt, until, sleep } from './harness.mjs';
import { waitForForm, playRound, playTurn, nextWait, confirmMessage } from './game.mjs';

const NEXT_BUILD_MARK = '// the next build';
const skip = !siteBuilt() && `no page built in ${siteDir}`;

// Runs in the page: the service worker's state, the caches it keeps, and
// whether the page's script it serves is the newer build's.
async function kept(mark) {
  const registration = await navigator.serviceWorker.getRegistration();
  return {
    active: registration?.active?.state ?? null,
    waiting: registration?.waiting?.state ?? null,
    controlled: !!navigator.serviceWorker.controller,
    caches: await caches.keys(),
    page: (await (await fetch('page.js')).text()).includes(mark),
  };
}

function recordViolations() {
  window.violations = [];
  document.addEventListener('securitypolicyviolation', (e) => {
    window.violations.push(`${e.violatedDirective} ${e.blockedURI}`);
  });
}

// Runs in the page before its scripts: which splash windows it showed, the
// page's own and then the game's.
function watchSplash() {
  window.splashes = [];
  const seen = (what) => { if (window.splashes.at(-1) !== what) window.splashes.push(what); };
  new MutationObserver(() => {
    if (document.getElementById('splash')) seen('page');
    if (document.querySelector('[data-form="frmInit"]')) seen('game');
  }).observe(document, { childList: true, subtree: true });
}

async function startMatch(page) {
  await waitForForm(page, 'frmTitle');
  // A click, so that the audio starts and the tune's worker runs.
  await page.click('[data-form="frmTitle"] [data-control="cmdStart"]');
  await waitForForm(page, 'frmMain');
}

test('installable, and only the program runs', { skip, timeout: 180000 }, async (t) => {
  const server = await serve(siteDir);
  const browser = await launch();
  t.after(async () => { await browser.close(); await server.close(); });
  const page = await browser.newPage();
  // The page's own workers: the browser's list of targets leaves them out.
  const workersStarted = [];
  page.on('workercreated', (worker) => workersStarted.push(new URL(worker.url()).pathname));
  await page.evaluateOnNewDocument(recordViolations);
  await page.evaluateOnNewDocument(() => { window.TREVANTA_TEST = { timeDivisor: 200, audioLog: [] }; });
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => errors.push(`${m.type()}: ${m.text()}`));
  await page.goto(server.url, { waitUntil: 'load' });

  await t.test('no installability error, and the manifest\'s icons load', async () => {
    await page.evaluate(() => navigator.serviceWorker.ready);
    const client = await page.createCDPSession();
    const { installabilityErrors } = await client.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    const { url, data } = await client.send('Page.getAppManifest');
    const manifest = JSON.parse(data);
    assert.equal(manifest.display, 'standalone');
    const icons = await page.evaluate(async (base, list) => Promise.all(list.map(async (icon) => {
      const picture = new Image();
      picture.src = new URL(icon.src, base).href;
      await picture.decode();
      return `${icon.purpose ?? 'any'} ${picture.naturalWidth}x${picture.naturalHeight}`;
    })), url, manifest.icons);
    assert.deepEqual(icons.sort(), ['any 192x192', 'any 512x512', 'maskable 512x512']);
  });

  await t.test('a round plays with nothing refused by the policy', async () => {
    await startMatch(page);
    const round = await playRound(page);
    assert.deepEqual(round.problems, []);
    assert.equal(round.played.length > 0, true);
    // The tune's worker ran under the policy too.
    await until(page, () => TREVANTA_TEST.audioLog.some((e) => e.call === 'musicPlayFromStart'));
    assert.deepEqual(await page.evaluate(() => window.violations), []);
    assert.deepEqual(errors, []);
  });

  await t.test('the synthesizer\'s worker ends once the tune is rendered', async () => {
    assert.deepEqual(workersStarted, ['/media/tune-render.worker.js']);
    const running = () => page.workers().map((worker) => worker.url());
    // The tune is rendered in well under a minute even on a loaded machine.
    for (let tries = 0; running().length > 0 && tries < 600; ++tries) await sleep(100);
    assert.deepEqual(running(), []);
  });

  await t.test('a script written into the page does not run', async () => {
    const ran = await page.evaluate(async () => {
      const script = document.createElement('script');
      script.textContent = 'window.injected = true;';
      document.body.append(script);
      await new Promise((resolve) => { setTimeout(resolve, 0); });
      return { injected: window.injected === true, refused: window.violations };
    });
    assert.equal(ran.injected, false);
    assert.deepEqual(ran.refused.map((v) => v.split(' ')[0]), ['script-src-elem']);
  });
});

test('plays offline after one visit; a newer build takes over at the next start', { skip, timeout: 240000 }, async (t) => {
  let server = await serve(siteDir);
  const { port } = server;
  const browser = await launch();
  t.after(async () => { await browser.close(); await server.close(); });

  const first = await openGame(browser, server.url, { timeDivisor: 200 });
  await waitForForm(first.page, 'frmTitle');
  await until(first.page, async () => (await navigator.serviceWorker.getRegistration())?.active?.state === 'activated',
    undefined, 60000, 100);
  const [version] = (await first.page.evaluate(kept, NEXT_BUILD_MARK)).caches;
  await first.page.close();

  await server.close();
  const offline = await openGame(browser, server.url, { timeDivisor: 200, init: watchSplash });

  await t.test('with the server gone: the splash, the title and a round', async () => {
    await startMatch(offline.page);
    assert.deepEqual(await offline.page.evaluate(() => window.splashes), ['page', 'game']);
    const round = await playRound(offline.page);
    assert.deepEqual(round.problems, []);
    assert.deepEqual(offline.seen.errors, []);
  });

  await t.test('a newer build waits while the match goes on', async () => {
    server = await serve(siteDir, {}, {
      port,
      edit: {
        '/sw.js': (text) => text.replace(/BUILD_VERSION = '([^']*)'/, "BUILD_VERSION = '$1-next'"),
        '/page.js': (text) => `${text}\n${NEXT_BUILD_MARK}\n`,
      },
    });
    await offline.page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
    await until(offline.page, async () => (await navigator.serviceWorker.getRegistration())?.waiting?.state === 'installed',
      undefined, 60000, 100);
    let state;
    while ((state = await nextWait(offline.page)) === 'message') await confirmMessage(offline.page);
    assert.equal(state, 'turn');
    assert.deepEqual((await playTurn(offline.page)).problems, []);
    const now = await offline.page.evaluate(kept, NEXT_BUILD_MARK);
    assert.deepEqual({ ...now, caches: now.caches.sort() },
      { active: 'activated', waiting: 'installed', controlled: true, caches: [version, `${version}-next`], page: false });
  });

  await t.test('the next start takes it, and the older cache is gone', async () => {
    await offline.page.close();
    const next = await openGame(browser, server.url, { timeDivisor: 200 });
    await waitForForm(next.page, 'frmTitle');
    assert.deepEqual(await next.page.evaluate(kept, NEXT_BUILD_MARK),
      { active: 'activated', waiting: null, controlled: true, caches: [`${version}-next`], page: true });
    assert.deepEqual(next.seen.errors, []);
  });
});
