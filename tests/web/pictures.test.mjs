// Sharp pictures on screens with more device pixels to a pixel: the page
// shows the larger drawing beside each picture (x@2x, x@3x) at the plain
// picture's size, and the plain one where the larger is missing.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { serve, launch, openGame, siteDir, siteBuilt, until } from './harness.mjs';
import { waitForForm } from './game.mjs';

const skip = !siteBuilt() && `no page built in ${siteDir}`;

// A copy of the site (links) without the @3x drawings.
function siteWithoutLarger() {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'trevanta-site-plain-'));
  const link = (from, to) => {
    for (const entry of fs.readdirSync(from)) {
      if (entry.includes('@3x')) continue;
      if (entry === 'data') {
        fs.mkdirSync(path.join(to, entry));
        link(path.join(from, entry), path.join(to, entry));
      } else {
        fs.symlinkSync(path.join(from, entry), path.join(to, entry));
      }
    }
  };
  link(siteDir, root);
  return root;
}

// Runs in the page: which file each picture shows, and its size in CSS pixels.
function shown(selector) {
  return [...document.querySelectorAll(selector)].map((img) => ({
    file: decodeURI(new URL(img.currentSrc).pathname).split('/').pop(),
    size: [img.width, img.height],
  }));
}

const PORTRAITS = '[data-form="frmMain"] .picture img';
const CASES = [
  { name: 'device pixel ratio 1', scale: 1, larger: true, suffix: '' },
  { name: 'device pixel ratio 3', scale: 3, larger: true, suffix: '@3x' },
  { name: 'device pixel ratio 3, no @3x files', scale: 3, larger: false, suffix: '' },
];

test('pictures drawn for the screen', { skip, timeout: 120000 }, async (t) => {
  for (const c of CASES) {
    await t.test(c.name, async () => {
      const root = c.larger ? siteDir : siteWithoutLarger();
      const server = await serve(root);
      const browser = await launch();
      try {
        const { page, seen } = await openGame(browser, server.url, {
          viewport: { width: 1024, height: 768, deviceScaleFactor: c.scale }, // the splash for its full time
        });
        // Shown at once when it was fetched beforehand, and read here once
        // the browser has drawn the file it chose (or the plain one after a
        // larger one failed).
        await until(page, () => {
          const picture = document.querySelector('.form-picture');
          return picture && picture.complete && picture.naturalWidth > 0 && picture.currentSrc;
        }, undefined, 20000, 100);
        assert.deepEqual(await page.evaluate(shown, '.form-picture'),
          [{ file: `splash${c.suffix}.bmp`, size: [96, 128] }]);
        await waitForForm(page, 'frmTitle');
        await page.keyboard.press('Enter');
        await waitForForm(page, 'frmMain');
        await until(page, (s) => {
          const pictures = [...document.querySelectorAll(s)];
          return pictures.length === 4
            && pictures.every((p) => p.complete && p.naturalWidth > 0 && p.currentSrc);
        }, PORTRAITS, 20000, 100);
        const portraits = await page.evaluate(shown, PORTRAITS);
        for (const p of portraits) {
          assert.match(p.file, new RegExp(`^[a-z]+${c.suffix}\\.jpg$`));
          assert.deepEqual(p.size, [100, 100]);
        }
        // A missing larger drawing costs the browser's note of it, nothing else.
        assert.deepEqual(seen.errors, []);
        assert.ok(seen.console.every((line) => line.startsWith('error: Failed to load resource')), seen.console.join('\n'));
        assert.ok(seen.failed.every((line) => /@3x\.(jpg|bmp) 404$/.test(line)), seen.failed.join('\n'));
      } finally {
        await browser.close();
        await server.close();
        if (root !== siteDir) fs.rmSync(root, { recursive: true, force: true });
      }
    });
  }
});
