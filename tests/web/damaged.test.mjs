// Damaged data files: with every data file missing, empty or full of random
// bytes the page still plays a whole match to a fresh title, silently: blank
// pictures, no sound, no music, and nothing printed but the browser's own
// note of each missing file.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { serve, launch, openGame, siteDir, siteBuilt } from './harness.mjs';
import { playMatch, waitForForm } from './game.mjs';

const skip = !siteBuilt() && `no page built in ${siteDir}`;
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

test('whole matches on damaged data files', { skip, timeout: 240000 }, async (t) => {
  const browser = await launch();
  t.after(() => browser.close());
  for (const how of ['missing', 'empty', 'random']) {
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
