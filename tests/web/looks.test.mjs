// The five windows as the design's pictures show them (docs/screenshots/web/,
// drawn by Chromium), in the engine under test (TREVANTA_WEB_ENGINE): the
// same deal, the same scenes, every pixel outside the texts, and each text
// with its weight, size and place. The page brings a bold face of each of the
// design's faces, so that no browser makes one up.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { serve, launch, openGame, siteDir, siteBuilt, engine } from './harness.mjs';
import {
  PICTURES, VIEWPORT, fixClock, walkTheWindows, frameOf, decodePng, encodePng, differences,
} from './looks.mjs';

const skip = !siteBuilt() && `no page built in ${siteDir}`;

// What an engine's own antialiasing changes in a text's ink, as a share of
// the picture's, and in its place. Firefox's text is a little lighter, and it
// centres a button's caption a pixel lower. WebKitGTK blends text in linear
// light (dark text lighter, light text darker than Chromium draws them, by up
// to a fifth), so its ink is read in linear light, and it hints stems to
// whole pixels. A text at regular weight where the design says bold carries
// 13-23 % less ink than the picture (Firefox with the regular faces alone);
// a text a pixel larger or smaller stands two or more pixels off.
const TOLERANCES = {
  chromium: { colour: 24, strayPixels: 0, ink: [-0.02, 0.02], place: 0 },
  firefox: { colour: 24, strayPixels: 16, ink: [-0.1, 0.1], place: 2 },
  webkit: { colour: 24, strayPixels: 16, ink: [-0.08, 0.15], place: 2, linearLight: true },
};

// Runs in the page: the families the page has a bold face of, loaded.
function boldFaces() {
  const family = (f) => f.trim().replace(/^["']|["']$/g, '');
  return [...new Set([...document.fonts].filter((f) => f.status === 'loaded' && Number(f.weight) >= 700)
    .map((f) => family(f.family)))].sort();
}

test(`the five windows as the design's pictures show them, in ${engine}`, { skip, timeout: 240000 }, async (t) => {
  const server = await serve(siteDir);
  const browser = await launch();
  t.after(async () => { await browser.close(); await server.close(); });
  const found = [];
  const shown = new Set();
  // TREVANTA_WEB_PICTURES_OUT=folder keeps what was drawn, to look at.
  const out = process.env.TREVANTA_WEB_PICTURES_OUT;
  const compare = async (form, texts) => {
    if (shown.has(form)) return true;
    const drawn = decodePng(Buffer.from(await (await page.$(frameOf(form))).screenshot()));
    if (!(await page.$(frameOf(form)))) return false;
    if (out) fs.writeFileSync(path.join(out, `${engine}-${form}.png`), encodePng(drawn));
    const design = decodePng(fs.readFileSync(path.join(PICTURES, `${form}.png`)));
    found.push(...differences(design, drawn, texts, TOLERANCES[engine]).problems.map((p) => `${form}: ${p}`));
    shown.add(form);
    return true;
  };
  // A window that closes by itself can close before a busy machine has taken
  // its picture: then the match is played again from a fresh start (without
  // the service worker, which would serve WebKit the page without the fixed
  // clock), for the pictures still missing.
  let page;
  for (let tries = 0; shown.size < 5 && tries < 3; tries += 1) {
    const visit = await openGame(browser, server.url, { viewport: VIEWPORT, init: fixClock });
    page = visit.page;
    await walkTheWindows(page, async (form, texts) => {
      if (form === 'frmTitle') t.diagnostic(`the title after ${Math.round(await page.evaluate(() => performance.now()))} ms`);
      return compare(form, texts);
    });
    assert.deepEqual(await page.evaluate(boldFaces), ['Times New Roman', 'ＭＳ Ｐゴシック', 'ＭＳ Ｐ明朝', 'ＭＳ 明朝'].sort(),
      'a bold face of every design face');
    assert.deepEqual(await visit.problems(), []);
    await page.evaluate(async () => {
      for (const registration of await navigator.serviceWorker.getRegistrations()) await registration.unregister();
    });
    await page.close();
  }
  assert.deepEqual([...shown].sort(), ['frmInit', 'frmMain', 'frmMsg', 'frmTalkMsg', 'frmTitle']);
  assert.deepEqual(found, []);
});
