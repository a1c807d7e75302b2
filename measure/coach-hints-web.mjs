// The time of a hint as WebAssembly in Chromium: measure/coach-hints.cpp,
// built as the page's coach worker is (the target trevanta_coach_measure_web
// of the web build), run in a Web Worker in headless Chromium, over every
// one of the player's positions of ROUNDS rounds. Prints what the native
// trevanta-coach-measure prints (its processor times are not kept by the
// browser and read 0; the clock's are the figures).
//
//   cmake --build --preset web --target trevanta_coach_measure_web
//   node measure/coach-hints-web.mjs [ROUNDS] [SEED] [folder of trevanta-coach-measure.js]
import path from 'node:path';
import { serve, launch, repoRoot, sleep } from '../tests/web/harness.mjs';

const rounds = process.argv[2] || '1000';
const seed = process.argv[3] || '1';
const folder = path.resolve(process.argv[4] || path.join(repoRoot, 'build/web/measure'));

// The worker comes from a blob, so the module is told where its files are.
const PAGE = `<!doctype html><html><head><meta charset="utf-8"><link rel="icon" href="data:,"></head><body><script>
window.lines = [];
const base = location.origin + '/';
const source = "importScripts('" + base + "trevanta-coach-measure.js');"
  + "createCoachMeasure({ arguments: ['${rounds}', '${seed}'], locateFile: (f) => '" + base + "' + f,"
  + " print: (l) => postMessage(l), printErr: (l) => postMessage('! ' + l) }).then(() => postMessage(null));";
const worker = new Worker(URL.createObjectURL(new Blob([source], { type: 'text/javascript' })));
worker.onmessage = (e) => { if (e.data === null) window.done = true; else window.lines.push(e.data); };
worker.onerror = (e) => { window.lines.push('! ' + e.message); window.done = true; };
</script></body></html>`;

const server = await serve(folder, { '/coach-hints.html': PAGE });
const browser = await launch();
try {
  const page = await browser.newPage();
  await page.goto(`${server.url}coach-hints.html`, { waitUntil: 'load' });
  // Asked from here: a wait inside the page would outlast the driver's own limit.
  while (!(await page.evaluate(() => window.done === true))) await sleep(2000);
  console.log(`${await browser.version()}, ${rounds} rounds from seed ${seed}`);
  for (const line of await page.evaluate(() => window.lines)) console.log(line);
} finally {
  await browser.close();
  await server.close();
}
