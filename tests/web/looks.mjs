// The design's pictures of the five windows (docs/screenshots/web/) and the
// windows as a browser draws them: one deal for all (the game's random
// generator is seeded from the clock, which the page is given fixed), the
// same scenes in the same order, and a comparison that forgives an engine
// its own text antialiasing but not a stroke's weight, a text's size or a
// thing's place.
import path from 'node:path';
import { repoRoot, until } from './harness.mjs';
import { decodePng, encodePng } from './png.mjs';

export { decodePng, encodePng };
import { waitForForm, confirmMessage, nextWait, playTurn, HUMAN_TURN } from './game.mjs';

export const PICTURES = path.join(repoRoot, 'docs/screenshots/web');
export const FORMS = ['frmInit', 'frmTitle', 'frmMsg', 'frmTalkMsg', 'frmMain'];
export const VIEWPORT = { width: 800, height: 640 };

// Runs in the page before its scripts: the clock the game seeds its random
// generator from stands still, so every run deals the same cards. (Nothing
// else of the page reads the wall clock.)
export function fixClock() {
  Date.now = () => 1767225600000;
}

// ---- the scenes --------------------------------------------------------------------

// What a window's picture covers: a titled window with its frame.
export const frameOf = (form) => (form === 'frmInit' || form === 'frmMsg' || form === 'frmTalkMsg'
  ? `[data-form="${form}"]` : `.win:has([data-form="${form}"])`);

// Runs in the page, once everything in the window is drawn (its fonts and
// pictures in, two frames painted since): the places in its picture where
// text is drawn, each control's (or list item's) box less its edge, with the
// text's colour; null when the window has gone meanwhile.
export async function drawnTexts(form) {
  await document.fonts.ready;
  const shown = document.querySelector(`[data-form="${form}"]`);
  if (!shown) return null;
  await Promise.all([...shown.querySelectorAll('img')].map((p) => p.decode().catch(() => {})));
  await new Promise((resolve) => { requestAnimationFrame(() => requestAnimationFrame(resolve)); });
  const client = document.querySelector(`[data-form="${form}"]`);
  if (!client) return null;
  const frame = client.closest('.win') || client;
  const origin = frame.getBoundingClientRect();
  const EDGE = 2; // a border, a bevel or a sunken edge
  const boxes = [];
  // Items of a list are seen only inside it.
  const add = (el, name, shaded = false, within = null) => {
    if (!el || !el.textContent.trim() || el.getClientRects().length === 0) return;
    const r = el.getBoundingClientRect();
    const v = within ? within.getBoundingClientRect() : r;
    const left = Math.max(r.left, v.left) - origin.left;
    const top = Math.max(r.top, v.top) - origin.top;
    const width = Math.min(r.right, v.right) - origin.left - left;
    const height = Math.min(r.bottom, v.bottom) - origin.top - top;
    if (width <= 2 * EDGE || height <= 2 * EDGE) return;
    boxes.push({
      name,
      rect: [left + EDGE, top + EDGE, width - 2 * EDGE, height - 2 * EDGE].map(Math.round),
      colour: getComputedStyle(el).color.match(/\d+/g).slice(0, 3).map(Number),
      shaded,
    });
  };
  // The title bar's caption lies on a shading from left to right.
  if (frame !== client) add(frame.querySelector('.win-caption'), 'title bar', true);
  for (const el of client.querySelectorAll('[data-control]')) {
    const name = `${el.dataset.control}${el.dataset.index === undefined ? '' : `(${el.dataset.index})`}`;
    if (el.getAttribute('role') === 'listbox') {
      for (const [i, item] of [...el.children].entries()) add(item, `${name} item ${i}`, false, el);
    } else {
      add(el, name);
    }
  }
  // A box ends where a later one begins over it (the title's two lines at
  // the bottom overlap): each text is read in a box of its own.
  for (const [i, a] of boxes.entries()) {
    for (const b of boxes.slice(i + 1)) {
      const across = a.rect[0] < b.rect[0] + b.rect[2] && b.rect[0] < a.rect[0] + a.rect[2];
      if (across && b.rect[1] > a.rect[1] && b.rect[1] < a.rect[1] + a.rect[3]) a.rect[3] = b.rect[1] - a.rect[1];
    }
  }
  return boxes;
}

// ---- comparing -------------------------------------------------------------------

const at = (img, x, y) => {
  const i = (y * img.width + x) * 3;
  return [img.rgb[i], img.rgb[i + 1], img.rgb[i + 2]];
};

// The ink of a text in a box: how far each pixel is from the box's
// background towards the text's colour (0 to 1), summed, and the box round
// the pixels more ink than not.
const LINEAR = Array.from({ length: 256 }, (_, v) => {
  const c = v / 255;
  return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
});
const asIs = Array.from({ length: 256 }, (_, v) => v);

function ink(img, [left, top, width, height], colour, backgroundAt, light = asIs) {
  let mass = 0;
  const box = [Infinity, Infinity, -Infinity, -Infinity];
  for (let y = Math.max(0, top); y < Math.min(img.height, top + height); y += 1) {
    for (let x = Math.max(0, left); x < Math.min(img.width, left + width); x += 1) {
      const background = backgroundAt(x).map((v) => light[v]);
      const axis = colour.map((v, k) => light[v] - background[k]);
      const length = axis.reduce((a, v) => a + v * v, 0) || 1;
      const p = at(img, x, y).map((v) => light[v]);
      const c = Math.max(0, Math.min(1, p.reduce((a, v, k) => a + (v - background[k]) * axis[k], 0) / length));
      mass += c;
      if (c >= 0.5) {
        box[0] = Math.min(box[0], x);
        box[1] = Math.min(box[1], y);
        box[2] = Math.max(box[2], x + 1);
        box[3] = Math.max(box[3], y + 1);
      }
    }
  }
  return { mass, box };
}

// The commonest colour of a box: its background.
function commonest(img, [left, top, width, height]) {
  const count = new Map();
  for (let y = Math.max(0, top); y < Math.min(img.height, top + height); y += 1) {
    for (let x = Math.max(0, left); x < Math.min(img.width, left + width); x += 1) {
      const key = at(img, x, y).join();
      count.set(key, (count.get(key) || 0) + 1);
    }
  }
  return [...count.entries()].sort((a, b) => b[1] - a[1])[0][0].split(',').map(Number);
}

// How a window as drawn (`got`) differs from its picture (`design`), given
// the boxes its texts are drawn in. Outside the texts every pixel counts
// (but for a few strays of a glyph's antialiasing, far fewer than the edge
// of the smallest control that moved by a pixel); inside, a text must carry
// the ink of the picture's, within what an engine's antialiasing changes
// (`ink`, shares more or less), and stand where the picture has it, within
// `place` pixels.
export function differences(design, got, boxes, tolerance) {
  if (design.width !== got.width || design.height !== got.height) {
    return { problems: [`drawn ${got.width}x${got.height} instead of ${design.width}x${design.height}`], pixels: null, texts: [] };
  }
  const problems = [];
  const text = new Uint8Array(design.width * design.height);
  for (const { rect: [l, t, w, h] } of boxes) {
    for (let y = Math.max(0, t - 2); y < Math.min(design.height, t + h + 2); y += 1) {
      text.fill(1, y * design.width + Math.max(0, l - 2), y * design.width + Math.min(design.width, l + w + 2));
    }
  }
  let pixels = 0;
  for (let y = 0; y < design.height; y += 1) {
    for (let x = 0; x < design.width; x += 1) {
      if (text[y * design.width + x]) continue;
      const a = at(design, x, y);
      const b = at(got, x, y);
      if (a.some((v, k) => Math.abs(v - b[k]) > tolerance.colour)) pixels += 1;
    }
  }
  if (pixels > tolerance.strayPixels) problems.push(`${pixels} pixels outside the texts differ`);
  const texts = boxes.filter(({ rect }) => rect[2] > 0 && rect[3] > 0).map(({ name, rect, colour, shaded }) => {
    // A shaded background is read from the box's edge above the text.
    const flat = commonest(design, rect);
    const backgroundAt = shaded ? (x) => at(design, x, Math.max(0, rect[1] - 2)) : () => flat;
    const want = ink(design, rect, colour, backgroundAt);
    const have = ink(got, rect, colour, backgroundAt, tolerance.linearLight ? LINEAR : asIs);
    const share = want.mass > 0 ? have.mass / want.mass - 1 : have.mass;
    const moved = Math.max(...want.box.map((v, k) => Math.abs(v - have.box[k])));
    if (share < tolerance.ink[0] || share > tolerance.ink[1]) problems.push(`${name}: ${Math.round(share * 100)}% ink`);
    if (!(moved <= tolerance.place)) problems.push(`${name}: text ${moved} pixels off`);
    return { name, share, moved };
  });
  return { problems, pixels, texts };
}

// Plays the seeded match through the five windows, by mouse as a new player
// would, and calls `at(form, texts)` at each once it is drawn (with its
// texts' boxes): the splash, the title, the deal's message, the first talk
// window, and the table at the player's first turn with a card on it. The
// splash and the talk window close by themselves: `at` says whether the
// window was still there when it was done. One that was missed is missed for
// this match (a later talk window says another line).
export async function walkTheWindows(page, at) {
  const show = async (form) => {
    const texts = await page.evaluate(drawnTexts, form);
    return texts !== null && at(form, texts);
  };
  const first = await until(page, () => (document.querySelector('[data-form="frmInit"]') ? 'splash'
    : document.querySelector('[data-form="frmTitle"]') && 'title')).then((h) => h.jsonValue());
  if (first === 'splash') await show('frmInit');
  await waitForForm(page, 'frmTitle');
  await show('frmTitle');
  await page.click('[data-form="frmTitle"] [data-control="cmdStart"]');
  await waitForForm(page, 'frmMsg');
  await until(page, () => !!document.querySelector('[data-window="frmMsg"][data-ready]'));
  await show('frmMsg');
  await page.click('[data-form="frmMsg"] button');
  await until(page, () => !document.querySelector('[data-form="frmMsg"]'));
  let talks = 0;
  for (;;) {
    const state = await until(page, (turn) => {
      if (document.querySelector('[data-form="frmTalkMsg"]')) return 'talk';
      if (document.querySelector('[data-form="frmMsg"]')) return 'message';
      const phase = document.querySelector('[data-form="frmMain"] [data-control="lblPhase"]');
      const mine = document.querySelector('[data-form="frmMain"] [data-control="lblBafuda"][data-index="3"]');
      return phase && phase.textContent === turn && mine && mine.hidden ? 'turn' : null;
    }, HUMAN_TURN, 30000).then((h) => h.jsonValue());
    if (state === 'talk') {
      talks += 1;
      if (talks === 1) await show('frmTalkMsg');
      await until(page, () => !document.querySelector('[data-form="frmTalkMsg"]'));
    } else if (state === 'message') {
      await confirmMessage(page);
    } else {
      const onTable = await page.$$eval('[data-form="frmMain"] [data-control="lblBafuda"]', (els) => els.filter((el) => !el.hidden).length);
      if (talks > 0 && onTable > 0 && await show('frmMain')) return;
      if ((await nextWait(page)) === 'turn') await playTurn(page);
    }
  }
}
