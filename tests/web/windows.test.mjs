// The five windows at the real clock: their client sizes and placement, each
// control at its design place with its texts, colours and fonts (the font the
// browser actually drew with, not just the one asked for), and the input the
// table refuses: clicks out of turn and clicks under a modal window.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { serve, launch, openGame, siteDir, siteBuilt, until, sleep } from './harness.mjs';
import { look, option, clickCard, waitForForm, playTurn, PLAY_BUTTON, HUMAN_TURN, confirmMessage } from './game.mjs';

const skip = !siteBuilt() && `no page built in ${siteDir}`;

const MINCHO = 'ＭＳ 明朝';
const PMINCHO = 'ＭＳ Ｐ明朝';
const PGOTHIC = 'ＭＳ Ｐゴシック';
const TIMES = 'Times New Roman';
// The family each design face is drawn with: the page's own subsets.
const DRAWN_AS = {
  [MINCHO]: 'Trevanta Mincho',
  [PMINCHO]: 'Trevanta P Mincho',
  [PGOTHIC]: 'Trevanta P Gothic',
  [TIMES]: 'Trevanta Serif',
};

const WHITE = 'rgb(255, 255, 255)';
const BLUE = 'rgb(0, 0, 255)';
const BLACK = 'rgb(0, 0, 0)';
const RED = 'rgb(255, 0, 0)';
const NAVY = 'rgb(0, 0, 128)';

// Client sizes and backgrounds, then controls: [name, index, [left, top, width,
// height] in CSS px, { text, bg, color, font: [face, px] }]. Font sizes are
// the design's points at 96 dpi, rounded as the desktop rounds them.
const WINDOWS = {
  frmInit: { size: [97, 129], bg: 'rgb(128, 128, 128)', controls: [] },
  frmTitle: {
    size: [389, 245],
    bg: 'rgb(192, 255, 192)',
    controls: [
      ['lblTitle', null, [8, 24, 377, 41], { text: 'トレヴァンタ！', color: BLUE, font: [PGOTHIC, 37] }],
      ['lblVersion', null, [184, 64, 153, 25], { text: 'Version 1.00', color: BLACK, font: [TIMES, 24], align: 'right' }],
      ['cmdStart', null, [72, 104, 257, 33], { text: 'ゲームを開始する', font: [PGOTHIC, 19] }],
      ['cmdExit', null, [72, 144, 257, 33], { text: 'ゲームを終了する', font: [PGOTHIC, 19] }],
      ['Label1', null, [8, 184, 377, 33], { text: 'Project "Kalverin"', color: BLACK, font: [TIMES, 24], align: 'center' }],
      ['lblCopyright', null, [8, 208, 377, 33], { color: BLACK, font: [TIMES, 24], align: 'center' }],
    ],
  },
  frmMain: {
    size: [545, 526],
    bg: 'rgb(192, 255, 192)',
    controls: [
      ['shpTeam', 0, [16, 16, 17, 25], { bg: BLACK }],
      ['shpTeam', 1, [416, 16, 17, 25], { bg: RED }],
      ['shpTeam', 2, [416, 216, 17, 25], { bg: BLACK }],
      ['shpTeam', 3, [16, 216, 17, 25], { bg: RED }],
      ['lblName', 0, [40, 16, 78, 25], { text: 'リシア', bg: BLUE, color: WHITE, font: [PGOTHIC, 16] }],
      ['lblName', 1, [440, 16, 78, 25], { text: 'ゾルタ', bg: BLUE, color: WHITE, font: [PGOTHIC, 16] }],
      ['lblName', 2, [440, 216, 78, 25], { text: 'トキマル', bg: BLUE, color: WHITE, font: [PGOTHIC, 16] }],
      ['lblName', 3, [40, 216, 78, 25], { text: 'あなた', bg: BLUE, color: WHITE, font: [PGOTHIC, 16] }],
      ['picPlayer', 0, [16, 48, 102, 102], {}],
      ['picPlayer', 1, [416, 48, 102, 102], {}],
      ['picPlayer', 2, [416, 248, 102, 102], {}],
      ['picPlayer', 3, [16, 248, 102, 102], {}],
      ['lblPhase', null, [152, 40, 241, 25], { font: [MINCHO, 21] }],
      ['lblLabel', 0, [184, 160, 65, 25], { text: '台札', font: [MINCHO, 19] }],
      ['lblLabel', 1, [296, 160, 65, 25], { text: '切り札', font: [MINCHO, 19] }],
      ['lblMark', 0, [184, 192, 65, 41], { bg: BLUE, color: WHITE, font: [MINCHO, 32] }],
      ['lblMark', 1, [296, 192, 65, 41], { bg: BLUE, color: WHITE, font: [MINCHO, 32] }],
      ['lblLabel', 2, [32, 368, 73, 25], { text: '手札', font: [MINCHO, 19] }],
      ['lstTefuda', null, [32, 392, 73, 118], { font: [MINCHO, 19] }],
      ['cmdOutput', null, [120, 464, 129, 41], { text: 'この札を出す', font: [PGOTHIC, 16] }],
      ['lblLabel', 3, [328, 392, 169, 17], { text: '現ラウンドの勝ち数', font: [MINCHO, 16], align: 'left' }],
      ['lblTeamData', 0, [328, 408, 193, 25], { bg: BLUE, color: WHITE, font: [PGOTHIC, 16] }],
      ['lblLabel', 4, [328, 448, 169, 17], { text: 'チーム別得点', font: [MINCHO, 16], align: 'left' }],
      ['lblTeamData', 1, [328, 464, 193, 25], { text: 'Red 0 - 0 Black', bg: BLUE, color: WHITE, font: [PGOTHIC, 16] }],
    ],
  },
  frmMsg: {
    size: [416, 206],
    bg: 'rgb(255, 255, 192)',
    controls: [
      ['lblMsg', null, [16, 16, 385, 137], { bg: NAVY, color: WHITE, font: [PMINCHO, 21], align: 'left' }],
      ['Command1', null, [144, 160, 121, 33], { text: '確認', font: [PGOTHIC, 16] }],
    ],
  },
  frmTalkMsg: {
    size: [403, 127],
    bg: 'rgb(255, 255, 192)',
    controls: [
      ['picPlayer', null, [8, 8, 102, 102], {}],
      ['lblMsg', null, [120, 32, 273, 49], { bg: NAVY, color: WHITE, font: [PMINCHO, 21], align: 'left' }],
    ],
  },
};

// Runs in the page: the measured values of one window and its controls.
function measure({ form, controls }) {
  const client = document.querySelector(`[data-form="${form}"]`);
  if (!client) return null;
  const box = client.getBoundingClientRect();
  const frame = client.closest('.win') || client;
  const outer = frame.getBoundingClientRect();
  const style = getComputedStyle(client);
  return {
    size: [box.width, box.height],
    bg: style.backgroundColor,
    centre: [outer.left + outer.width / 2, outer.top + outer.height / 2],
    titleBar: frame.querySelector('.win-title')?.textContent ?? null,
    closeBox: !!frame.querySelector('[data-close]'),
    controls: controls.map(([name, index]) => {
      const el = client.querySelector(`[data-control="${name}"]${index === null ? '' : `[data-index="${index}"]`}`);
      if (!el) return null;
      const r = el.getBoundingClientRect();
      const s = getComputedStyle(el);
      return {
        rect: [r.left - box.left, r.top - box.top, r.width, r.height],
        text: el.textContent,
        bg: s.backgroundColor,
        color: s.color,
        family: s.fontFamily,
        size: parseFloat(s.fontSize),
        weight: s.fontWeight,
        align: s.textAlign,
      };
    }),
  };
}

// The font faces Chromium really used for the text of a control.
async function drawnFonts(client, form, name, index) {
  const { root } = await client.send('DOM.getDocument', { depth: 0 });
  const selector = `[data-form="${form}"] [data-control="${name}"]${index === null ? '' : `[data-index="${index}"]`}`;
  const { nodeId } = await client.send('DOM.querySelector', { nodeId: root.nodeId, selector });
  if (!nodeId) return [];
  const { fonts } = await client.send('CSS.getPlatformFontsForNode', { nodeId });
  return fonts.map((f) => f.familyName);
}

const near = (a, b) => Math.abs(a - b) <= 0.5;

async function checkWindow(page, client, form) {
  const design = WINDOWS[form];
  const got = await page.evaluate(measure, { form, controls: design.controls });
  assert.ok(got, `${form} is shown`);
  const problems = [];
  if (!near(got.size[0], design.size[0]) || !near(got.size[1], design.size[1])) {
    problems.push(`${form}: client ${got.size} instead of ${design.size}`);
  }
  if (got.bg !== design.bg) problems.push(`${form}: background ${got.bg} instead of ${design.bg}`);
  for (const [i, [name, index, rect, want]] of design.controls.entries()) {
    const c = got.controls[i];
    const label = `${form}.${name}${index === null ? '' : `(${index})`}`;
    if (!c) {
      problems.push(`${label} is missing`);
      continue;
    }
    if (!c.rect.every((v, k) => near(v, rect[k]))) {
      problems.push(`${label}: at ${c.rect.map((v) => Math.round(v * 10) / 10)} instead of ${rect}`);
    }
    if (want.text !== undefined && c.text !== want.text) problems.push(`${label}: text ${JSON.stringify(c.text)}`);
    if (want.bg && c.bg !== want.bg) problems.push(`${label}: background ${c.bg}`);
    if (want.color && c.color !== want.color) problems.push(`${label}: colour ${c.color}`);
    if (want.align && !(c.align === want.align || (want.align === 'left' && c.align === 'start'))) {
      problems.push(`${label}: aligned ${c.align}`);
    }
    if (want.font) {
      const [face, px] = want.font;
      const first = c.family.split(',')[0].trim().replace(/^["']|["']$/g, '');
      if (first !== face) problems.push(`${label}: font ${c.family}`);
      if (!near(c.size, px)) problems.push(`${label}: font size ${c.size}px instead of ${px}px`);
      if (Number(c.weight) < 700) problems.push(`${label}: font weight ${c.weight}`);
      if (c.text && c.text.trim()) {
        const drawn = await drawnFonts(client, form, name, index);
        if (!drawn.length || !drawn.every((f) => f === DRAWN_AS[face])) {
          problems.push(`${label}: drawn with ${drawn.join(', ') || 'nothing'} instead of ${DRAWN_AS[face]}`);
        }
      }
    }
  }
  return { got, problems };
}

test('the five windows as designed, and the input the table refuses', { skip, timeout: 120000 }, async (t) => {
  const server = await serve(siteDir);
  const browser = await launch();
  t.after(async () => { await browser.close(); await server.close(); });
  const { page, seen } = await openGame(browser, server.url, { timeDivisor: 1 });
  // Listen to what the tune sends to the speakers.
  await page.evaluateOnNewDocument(() => {
    const connect = AudioNode.prototype.connect;
    AudioNode.prototype.connect = function (target, ...rest) {
      // The tune's buffers go straight to the output; the effects through a gain.
      if (this instanceof AudioBufferSourceNode && target instanceof AudioDestinationNode) {
        window.musicTap = window.musicTap || this.context.createAnalyser();
        connect.call(this, window.musicTap);
      }
      return connect.call(this, target, ...rest);
    };
  });
  await page.reload({ waitUntil: 'load' });
  const client = await page.createCDPSession();
  await client.send('DOM.enable');
  await client.send('CSS.enable');
  await page.evaluate(() => document.fonts.ready);
  const viewport = page.viewport();
  const centre = [viewport.width / 2, viewport.height / 2];
  const problems = [];
  const centred = (form, got, at) => {
    if (!got.centre.every((v, k) => Math.abs(v - at[k]) <= 1)) {
      problems.push(`${form}: centred at ${got.centre} instead of ${at}`);
    }
  };

  // The splash: borderless, centred; a click does not end it early.
  await waitForForm(page, 'frmInit');
  const splashSince = await page.evaluate(() => performance.now());
  const splash = await checkWindow(page, client, 'frmInit');
  problems.push(...splash.problems);
  centred('frmInit', splash.got, centre);
  assert.equal(splash.got.titleBar, null, 'the splash has no title bar');
  await page.click('[data-form="frmInit"]');
  const afterClick = await page.evaluate(() => ({
    present: !!document.querySelector('[data-form="frmInit"]'), at: performance.now(),
  }));
  // (Unless its three seconds were up anyway: a busy machine can be that slow.)
  assert.ok(afterClick.present || afterClick.at - splashSince > 2500, 'a click does not close the splash');

  await waitForForm(page, 'frmTitle');
  const title = await checkWindow(page, client, 'frmTitle');
  problems.push(...title.problems);
  centred('frmTitle', title.got, centre);
  assert.equal(title.got.titleBar, 'トレヴァンタ！');
  assert.ok(title.got.closeBox, 'the title window has a close box');

  await page.keyboard.press('Enter');
  await waitForForm(page, 'frmMain');
  const table = await checkWindow(page, client, 'frmMain');
  problems.push(...table.problems);
  centred('frmMain', table.got, centre);
  assert.ok(table.got.closeBox, 'the table window has a close box');

  // The deal's announcement: modal over the table.
  await waitForForm(page, 'frmMsg');
  const message = await checkWindow(page, client, 'frmMsg');
  problems.push(...message.problems);
  centred('frmMsg', message.got, table.got.centre);
  assert.equal(message.got.titleBar, null, 'the message window has no title bar');

  // Clicks the last card and the play button where the game must ignore
  // them: under the modal window `modal`, or out of turn (modal null).
  // Returns false when the moment passed before the clicks landed (the
  // window closed, or the turn came round), so the sample says nothing.
  const refused = async (when, modal) => {
    const before = await look(page);
    const last = before.hand.length - 1;
    if (last >= 0) await page.click(option(last)).catch(() => {});
    await page.click(PLAY_BUTTON).catch(() => {});
    if (modal) {
      // Time for the game to act on clicks it should have ignored.
      await sleep(150);
      if (!(await page.$(`[data-form="${modal}"]`))) return false;
    } else {
      // Out of turn the list still selects, as a list box does, but the
      // button stays off. Wait for the game to handle the click.
      // A click that a talk window's coming took leaves nothing selected;
      // the player's turn coming round ends the sample too.
      const outcome = await until(page, ([n, turn]) => {
        if (document.querySelector('[data-form="frmTalkMsg"], [data-form="frmMsg"]')) return 'modal';
        const items = document.querySelectorAll('[data-form="frmMain"] [data-control="lstTefuda"] [role="option"]');
        if (items[n] && items[n].getAttribute('aria-selected') === 'true') return 'selected';
        const phase = document.querySelector('[data-form="frmMain"] [data-control="lblPhase"]');
        return phase && phase.textContent === turn ? 'turn' : null;
      }, [last, HUMAN_TURN]).then((h) => h.jsonValue());
      if (outcome !== 'selected' || (await look(page)).phase === HUMAN_TURN) return false;
    }
    const after = await look(page);
    if (after.playEnabled) problems.push(`${when}: the play button lit`);
    if (after.hand.length !== before.hand.length || after.table[3] !== before.table[3]) {
      problems.push(`${when}: a card was played`);
    }
    if (modal && after.selected !== before.selected) problems.push(`${when}: the selection moved`);
    return true;
  };
  assert.ok(await refused('under the message window', 'frmMsg'));
  await confirmMessage(page);

  // Play on until the human has been refused out of turn and under a talk window.
  let outOfTurn = false;
  let talk = false;
  for (let guard = 0; guard < 200 && !(outOfTurn && talk); guard += 1) {
    const state = await until(page, (turn) => {
      if (document.querySelector('[data-form="frmTalkMsg"]')) return 'talk';
      if (document.querySelector('[data-form="frmMsg"]')) return 'message';
      const phase = document.querySelector('[data-form="frmMain"] [data-control="lblPhase"]');
      if (!phase || !phase.textContent) return null;
      const mine = document.querySelector('[data-form="frmMain"] [data-control="lblBafuda"][data-index="3"]');
      if (phase.textContent !== turn) return 'other';
      return mine && mine.hidden ? 'turn' : null;
    }, HUMAN_TURN).then((h) => h.jsonValue());
    if (state === 'talk' && !talk) {
      // The talk window closes by itself: what was read counts only if it
      // was still open after the reading.
      const talkWindow = await checkWindow(page, client, 'frmTalkMsg').catch(() => null);
      if (talkWindow && await page.$('[data-form="frmTalkMsg"]')) {
        problems.push(...talkWindow.problems);
        centred('frmTalkMsg', talkWindow.got, table.got.centre);
        talk = await refused('under the talk window', 'frmTalkMsg');
      }
      await until(page, () => !document.querySelector('[data-form="frmTalkMsg"]'));
    } else if (state === 'other' && !outOfTurn) {
      outOfTurn = await refused('out of turn', null);
    } else if (state === 'turn') {
      const { problems: rule } = await playTurn(page);
      problems.push(...rule);
    } else if (state === 'message') {
      await confirmMessage(page);
    } else {
      await new Promise((r) => setTimeout(r, 50));
    }
  }
  assert.ok(outOfTurn && talk, 'reached a computer turn and a talk window');
  // The tune of the round really sounds once the SoundFont has loaded.
  await until(page, () => {
    if (!window.musicTap) return false;
    const samples = new Float32Array(window.musicTap.fftSize);
    window.musicTap.getFloatTimeDomainData(samples);
    return samples.some((v) => Math.abs(v) > 1e-3);
  }, undefined, 30000, 100);
  assert.deepEqual(problems, []);
  assert.deepEqual(seen.errors, []);
  assert.deepEqual(seen.console, []);
  assert.deepEqual(seen.failed, []);
});
