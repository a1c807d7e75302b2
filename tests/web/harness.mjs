// Shared pieces of the browser tests: a small static file server on
// 127.0.0.1, a fresh browser of the engine under test (headless Chromium by
// default; TREVANTA_WEB_ENGINE=firefox or webkit for the others), and a page
// that records everything the console, the network and the audio layer do.
import http from 'node:http';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';
import { launchWebKit } from './webkit.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
export const repoRoot = path.resolve(here, '../..');
// The driver is installed with the page's npm packages, under web/.
const puppeteer = createRequire(path.join(repoRoot, 'web/package.json'))('puppeteer-core');
export const siteDir = process.env.TREVANTA_WEB_SITE
  ? path.resolve(process.env.TREVANTA_WEB_SITE)
  : path.join(repoRoot, 'build/web/site');
export const ENGINES = ['chromium', 'firefox', 'webkit'];
export const engine = process.env.TREVANTA_WEB_ENGINE || 'chromium';
if (!ENGINES.includes(engine)) throw new Error(`TREVANTA_WEB_ENGINE: no engine ${engine}`);

// WebKit's driver runs no script before the page's own, so the server puts
// one in: a page asked for with ?trevanta-init=KEY gets the script kept under
// KEY ahead of its own scripts, from the same server (which the page's
// policy allows). Nothing else of what is served changes.
const inits = new Map();
const INIT_PATH = '/.trevanta-init.js';
function keepInit(script) {
  const key = String(inits.size + 1);
  inits.set(key, `window.TREVANTA_INIT_RAN = true;\n${script}\n`);
  return key;
}

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.json': 'application/json',
  '.woff2': 'font/woff2',
  '.png': 'image/png',
  '.bmp': 'image/bmp',
  '.webmanifest': 'application/manifest+json',
  '.ico': 'image/x-icon',
  '.svg': 'image/svg+xml',
  '.jpg': 'image/jpeg',
  '.wav': 'audio/wav',
  '.mid': 'audio/midi',
  '.sf2': 'application/octet-stream',
  '.txt': 'text/plain; charset=utf-8',
};

// Serves `root` read-only, plus the pages in `extra` (path -> HTML text).
// No caching headers, so every test starts cold. `requests` lists each path
// asked for, `failed` each one not found. `edit` (path -> text -> text) changes a file as it is served,
// as a newer build would; `port` serves again where a closed server was.
export function serve(root, extra = {}, { edit = {}, port = 0 } = {}) {
  const requests = [];
  const failed = [];
  const server = http.createServer((req, res) => {
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch (e) {
      res.writeHead(400).end();
      return;
    }
    requests.push(name);
    const init = new URL(req.url, 'http://x').searchParams.get('trevanta-init');
    if (name === INIT_PATH && inits.has(init)) {
      res.writeHead(200, { 'Content-Type': TYPES['.js'], 'Cache-Control': 'no-store' }).end(inits.get(init));
      return;
    }
    if (Object.hasOwn(extra, name)) {
      res.writeHead(200, { 'Content-Type': TYPES['.html'], 'Cache-Control': 'no-store' }).end(extra[name]);
      return;
    }
    if (name.endsWith('/')) name += 'index.html';
    const edits = init && name === '/index.html' ? {
      ...edit,
      [name]: (text) => (edit[name] ?? String)(text)
        .replace('</title>', `</title>\n<script src="${INIT_PATH}?trevanta-init=${init}"></script>`),
    } : edit;
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(root)) {
      res.writeHead(403).end();
      return;
    }
    fs.stat(file, (err, st) => {
      if (err || !st.isFile()) {
        failed.push(`${name} 404`);
        res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
        return;
      }
      const type = TYPES[path.extname(file).toLowerCase()] || 'application/octet-stream';
      if (Object.hasOwn(edits, name)) {
        const body = Buffer.from(edits[name](fs.readFileSync(file, 'utf8')));
        res.writeHead(200, { 'Content-Type': type, 'Content-Length': body.length, 'Cache-Control': 'no-store' })
          .end(body);
        return;
      }
      res.writeHead(200, { 'Content-Type': type, 'Content-Length': st.size, 'Cache-Control': 'no-store' });
      fs.createReadStream(file).pipe(res);
    });
  });
  return new Promise((resolve) => {
    server.listen(port, '127.0.0.1', () => {
      const { port: bound } = server.address();
      resolve({
        url: `http://127.0.0.1:${bound}/`,
        port: bound,
        requests,
        failed,
        close: () => new Promise((done) => { server.closeAllConnections(); server.close(done); }),
      });
    });
  });
}

// A fresh browser of the engine under test, with a profile of its own.
// `touch` makes Firefox's primary pointer a finger, as a phone's is (the
// other engines take that from the page's viewport, or cannot).
export async function launch({ touch = false } = {}) {
  if (engine === 'webkit') return launchWebKit(keepInit);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), `trevanta-${engine}-`));
  const browser = engine === 'firefox'
    ? await puppeteer.launch({
      browser: 'firefox',
      executablePath: process.env.FIREFOX || '/usr/bin/firefox-esr',
      headless: true,
      userDataDir: profile,
      extraPrefsFirefox: touch ? {
        'ui.primaryPointerCapabilities': 1, 'ui.allPointerCapabilities': 1, 'dom.w3c_touch_events.enabled': 1,
      } : {},
    })
    : await puppeteer.launch({
      executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
      headless: true,
      userDataDir: profile,
      // Scroll bars as a visitor sees them (the hand list shows one).
      ignoreDefaultArgs: ['--hide-scrollbars'],
      args: [
        '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
        '--disable-background-networking', '--disable-component-update', '--disable-sync',
        '--disable-dev-shm-usage',
      ],
    });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// Runs in the page before its own scripts where the browser's driver tells
// nothing of the page (WebKit): what the page prints as an error or a
// warning, scripts that fail, files that do not load and what its policy
// refuses.
function recordFromInside() {
  const seen = [];
  window.TREVANTA_SEEN = seen;
  for (const level of ['error', 'warn']) {
    const print = console[level];
    console[level] = (...args) => {
      seen.push(`${level}: ${args.join(' ')}`);
      print.apply(console, args);
    };
  }
  window.addEventListener('error', (e) => {
    seen.push(e.target === window ? `error: ${e.message}` : `failed: ${e.target.src || e.target.href}`);
  }, true);
  window.addEventListener('unhandledrejection', (e) => seen.push(`unhandled rejection: ${e.reason}`));
  document.addEventListener('securitypolicyviolation', (e) => seen.push(`refused: ${e.violatedDirective} ${e.blockedURI}`));
}

// Opens the game in a new tab with the test hook set, and `init` (if any)
// run in the page before its own scripts. Returns the page, what it printed
// and which requests failed (`seen`, filled as it happens where the driver
// reports them), and `problems()`, all of it in any engine (from inside the
// page in WebKit).
export async function openGame(browser, base, { timeDivisor = 1, viewport, init } = {}) {
  const page = await browser.newPage();
  await page.setViewport(viewport || { width: 1024, height: 768 });
  const seen = { console: [], errors: [], failed: [] };
  page.on('console', (m) => seen.console.push(`${m.type()}: ${m.text()}`));
  page.on('pageerror', (e) => seen.errors.push(String(e)));
  page.on('requestfailed', (r) => seen.failed.push(`${r.url()} ${r.failure()?.errorText}`));
  page.on('response', (r) => { if (r.status() >= 400) seen.failed.push(`${r.url()} ${r.status()}`); });
  if (engine === 'webkit') await page.evaluateOnNewDocument(recordFromInside);
  await page.evaluateOnNewDocument((divisor) => {
    window.TREVANTA_TEST = { timeDivisor: divisor, audioLog: [] };
  }, timeDivisor);
  if (init) await page.evaluateOnNewDocument(init);
  await page.goto(base, { waitUntil: 'load' });
  const problems = async () => (engine === 'webkit'
    ? page.evaluate(() => window.TREVANTA_SEEN ?? ['the page\'s own record is missing'])
    : [...seen.errors, ...seen.console, ...seen.failed]);
  return { page, seen, problems };
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Waits until `fn` (run in the page) returns something truthy. It is
// checked on every change of the page's DOM; `polling` (ms) instead for
// conditions on anything else.
export function until(page, fn, arg, timeout = 20000, polling = 'mutation') {
  return page.waitForFunction(fn, { timeout, polling }, arg);
}

export function siteBuilt() {
  return fs.existsSync(path.join(siteDir, 'index.html'));
}
