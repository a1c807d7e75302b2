// The five windows as the design's pictures show them (docs/screenshots/web/,
// drawn by Chromium), in the engine under test (TREVANTA_WEB_ENGINE): the
// same deal, the same scenes, every pixel outside the texts, and each text
// with its weight, size and place. Each bold text is drawn with a bold face
// the page brings, never one the browser makes up.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { serve, launch, openGame, siteDir, siteBuilt, engine } from './harness.mjs';
import {
  PICTURES, VIEWPORT, fixClock, walkTheWindows, frameOf, textBoxes, settled, decodePng, encodePng, differences,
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

// Runs in the page: each bold text's family and whether the page's own bold
// face of it is loaded.
function boldFaces() {
  const family = (f) => f.split(',')[0].trim().replace(/^["']|["']$/g, '');
  const loaded = new Set([...document.fonts].filter((f) => f.status === 'loaded' && Number(f.weight) >= 700)
    .map((f) => family(f.family)));
  const used = new Set([...document.querySelectorAll('[data-control], .win-caption')]
    .filter((el) => el.textContent.trim() && Number(getComputedStyle(el).fontWeight) >= 700)
    .map((el) => family(getComputedStyle(el).fontFamily)));
  return [...used].filter((f) => !loaded.has(f));
}

test(`the five windows as the design's pictures show them, in ${engine}`, { skip, timeout: 120000 }, async (t) => {
  const server = await serve(siteDir);
  const browser = await launch();
  t.after(async () => { await browser.close(); await server.close(); });
  const { page, problems } = await openGame(browser, server.url, { viewport: VIEWPORT, init: fixClock });
  const found = [];
  const missing = new Set();
  const shown = [];
  // TREVANTA_WEB_PICTURES_OUT=folder keeps what was drawn, to look at.
  const out = process.env.TREVANTA_WEB_PICTURES_OUT;
  const compare = async (form) => {
    if (form === 'frmTitle') t.diagnostic(`the title after ${Math.round(await page.evaluate(() => performance.now()))} ms`);
    const boxes = await page.evaluate(textBoxes, form);
    for (const face of await page.evaluate(boldFaces)) missing.add(face);
    const drawn = decodePng(Buffer.from(await (await page.$(frameOf(form))).screenshot()));
    if (!(await page.$(frameOf(form)))) return false;
    if (out) fs.writeFileSync(path.join(out, `${engine}-${form}.png`), encodePng(drawn));
    const design = decodePng(fs.readFileSync(path.join(PICTURES, `${form}.png`)));
    found.push(...differences(design, drawn, boxes, TOLERANCES[engine]).problems.map((p) => `${form}: ${p}`));
    shown.push(form);
    return true;
  };
  await walkTheWindows(page, compare);
  // The splash is up for three seconds from the program's start, which a
  // busy machine can spend loading the page: then it is taken at a start of
  // its own (it shows no deal).
  for (let tries = 0; !shown.includes('frmInit') && tries < 3; tries += 1) {
    const again = await openGame(browser, server.url, { viewport: VIEWPORT });
    if (await again.page.$(frameOf('frmInit')) && await again.page.evaluate(settled, 'frmInit')) await compare('frmInit');
    assert.deepEqual(await again.problems(), []);
    await again.page.close();
  }
  assert.deepEqual(shown.sort(), ['frmInit', 'frmMain', 'frmMsg', 'frmTalkMsg', 'frmTitle']);
  assert.deepEqual(found, []);
  assert.deepEqual([...missing], [], 'bold drawn without a bold face');
  assert.deepEqual(await problems(), []);
});
