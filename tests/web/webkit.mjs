// WebKit for the browser tests: WebKitGTK's MiniBrowser on a private Xvfb
// screen, driven by Debian's WebKitWebDriver over W3C WebDriver (plain HTTP
// and JSON, through node's fetch). The page object offers the part of
// puppeteer's Page that the tests use, so that the same test code drives
// every engine.
//
// WebDriver has no script that runs before the page's own; the harness's
// server puts one into the page instead (see `initScript` in harness.mjs).
// A page the service worker serves from its cache never reaches the server:
// there the scripts run as soon as the page has loaded.
import { spawn } from 'node:child_process';
import net from 'node:net';
import { decodePng, encodePng, crop } from './png.mjs';

const DRIVER = process.env.WEBKIT_WEBDRIVER || 'WebKitWebDriver';
const MINIBROWSER = process.env.MINIBROWSER || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const SCREEN = '1280x1024x24';

// The keys the tests press, as WebDriver names them.
const KEYS = {
  Enter: '\uE007', Tab: '\uE004', Escape: '\uE00C', Space: ' ', Home: '\uE011', End: '\uE010',
  ArrowUp: '\uE013', ArrowDown: '\uE015', ArrowLeft: '\uE012', ArrowRight: '\uE014',
  F1: '\uE031', F2: '\uE032', F3: '\uE033', F4: '\uE034', F5: '\uE035', F6: '\uE036',
  F7: '\uE037', F8: '\uE038', F9: '\uE039', F10: '\uE03A',
};
const keyValue = (key) => KEYS[key] ?? (/^Key[A-Z]$/.test(key) ? key.slice(3).toLowerCase() : key);

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// Starts Xvfb on a display it picks itself; resolves to the process and display.
function startScreen() {
  const screen = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', SCREEN, '-nolisten', 'tcp',
    ...(process.env.TREVANTA_HERMETIC === 'namespaces' ? ['-nolock'] : [])],
  { stdio: ['ignore', 'ignore', 'inherit', 'pipe'] });
  return new Promise((resolve, reject) => {
    let said = '';
    screen.stdio[3].on('data', (chunk) => {
      said += chunk;
      if (said.includes('\n')) resolve({ screen, display: `:${said.trim()}` });
    });
    screen.on('exit', (code) => reject(new Error(`Xvfb ended with ${code} before it started`)));
  });
}

class WebDriverError extends Error {
  constructor(command, value) {
    super(`${command}: ${value.error}: ${value.message}`);
    this.error = value.error;
  }
}

class Session {
  constructor(base) {
    this.base = base;
    this.id = null;
    this.current = null; // the window handle commands go to
  }

  async send(method, path, body) {
    const url = `${this.base}/session${this.id ? `/${this.id}` : ''}${path}`;
    const response = await fetch(url, {
      method,
      headers: { 'Content-Type': 'application/json; charset=utf-8' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const { value } = await response.json();
    if (!response.ok) throw new WebDriverError(`${method} ${path}`, value);
    return value;
  }

  async to(handle) {
    if (this.current === handle) return;
    await this.send('POST', '/window', { handle });
    this.current = handle;
  }
}

// The script of `fn` called with the script's arguments: the driver parses it,
// so the page's policy, which forbids eval, does not apply.
const call = (fn) => `return (${fn}).apply(null, arguments);`;

// Waits in the page until fn(arg) is truthy: checked at once, on every change
// of the DOM (or every `polling` ms), and given up after `timeout` ms.
function waitInPage(fn, arg, polling, timeout, done) {
  let finished = false;
  let observer = null;
  let timer = null;
  const finish = (result) => {
    if (finished) return;
    finished = true;
    if (observer) observer.disconnect();
    clearInterval(timer);
    clearTimeout(limit);
    done(result);
  };
  const check = () => {
    Promise.resolve().then(() => fn(arg)).then(
      (value) => { if (value) finish({ value }); },
      (e) => finish({ error: String(e) }),
    );
  };
  const limit = setTimeout(() => finish({ timeout: true }), timeout);
  if (polling === 'mutation') {
    observer = new MutationObserver(check);
    observer.observe(document, { childList: true, subtree: true, attributes: true, characterData: true });
    // A condition on something the DOM does not show is looked at now and then too.
    timer = setInterval(check, 250);
  } else {
    timer = setInterval(check, polling);
  }
  check();
}

class Page {
  constructor(browser, handle) {
    this.browser = browser;
    this.session = browser.session;
    this.handle = handle;
    this.inits = [];
    this.lateInit = false;
    this.keyboard = { press: (key) => this.press(key) };
    this.currentUrl = null;
  }

  async send(method, path, body) {
    await this.session.to(this.handle);
    return this.session.send(method, path, body);
  }

  // A function, or a script's text.
  async evaluate(fn, ...args) {
    return this.send('POST', '/execute/sync', { script: typeof fn === 'function' ? call(fn) : fn, args });
  }

  async evaluateOnNewDocument(fn, ...args) {
    this.inits.push(typeof fn === 'function' ? `(${fn})(...${JSON.stringify(args)});` : `${fn};`);
  }

  async waitForFunction(fn, { timeout = 30000, polling = 'mutation' } = {}, arg) {
    await this.send('POST', '/timeouts', { script: timeout + 10000 });
    const script = `const fn = (${fn}); (${waitInPage})(fn, ...arguments);`;
    const result = await this.send('POST', '/execute/async', { script, args: [arg, polling, timeout] });
    if (result.timeout) throw new Error(`waiting failed: ${timeout}ms exceeded for ${String(fn).slice(0, 200)}`);
    if (result.error) throw new Error(`waiting failed: ${result.error}`);
    return { jsonValue: async () => result.value };
  }

  // The server puts the page's scripts in when the address asks for them
  // (harness.mjs); a page from the service worker's cache has none yet.
  async goto(url) {
    const address = new URL(url);
    if (this.inits.length) address.searchParams.set('trevanta-init', this.browser.keepInit(this.inits.join('\n')));
    this.currentUrl = address.href;
    await this.send('POST', '/url', { url: address.href });
    const ran = await this.evaluate(() => Boolean(window.TREVANTA_INIT_RAN));
    this.lateInit = this.inits.length > 0 && !ran;
    if (this.lateInit) {
      for (const script of this.inits) await this.send('POST', '/execute/sync', { script, args: [] });
    }
  }

  async reload() {
    await this.goto(this.currentUrl);
  }

  async $(selector) {
    const found = await this.evaluate((sel) => Boolean(document.querySelector(sel)), selector);
    return found ? new ElementHandle(this, selector) : null;
  }

  async $eval(selector, fn, ...args) {
    const script = `const el = document.querySelector(arguments[0]);
      if (!el) throw new Error('no element ' + arguments[0]);
      return (${fn})(el, ...Array.prototype.slice.call(arguments, 1));`;
    return this.send('POST', '/execute/sync', { script, args: [selector, ...args] });
  }

  async $$eval(selector, fn, ...args) {
    const script = `return (${fn})([...document.querySelectorAll(arguments[0])], ...Array.prototype.slice.call(arguments, 1));`;
    return this.send('POST', '/execute/sync', { script, args: [selector, ...args] });
  }

  // A click where a person would click: the middle of the element, brought
  // into sight first, whatever lies on top of it.
  async click(selector) {
    const at = await this.evaluate((sel) => {
      const el = document.querySelector(sel);
      if (!el) return null;
      el.scrollIntoView({ block: 'nearest', inline: 'nearest' });
      const r = el.getBoundingClientRect();
      return [Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)];
    }, selector);
    if (!at) throw new Error(`no element ${selector}`);
    await this.send('POST', '/actions', {
      actions: [{
        type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' },
        actions: [
          { type: 'pointerMove', x: at[0], y: at[1], origin: 'viewport' },
          { type: 'pointerDown', button: 0 },
          { type: 'pointerUp', button: 0 },
        ],
      }],
    });
  }

  async press(key) {
    const value = keyValue(key);
    await this.send('POST', '/actions', {
      actions: [{ type: 'key', id: 'keyboard', actions: [{ type: 'keyDown', value }, { type: 'keyUp', value }] }],
    });
  }

  // The viewport, in CSS pixels, by sizing the browser's window around it.
  // The window takes its new size a moment after the driver answers.
  async setViewport({ width, height }) {
    const inner = () => this.evaluate(() => [window.innerWidth, window.innerHeight]);
    let rect = { width, height };
    for (let tries = 0; tries < 5; tries += 1) {
      await this.send('POST', '/window/rect', { x: 0, y: 0, ...rect });
      let now = await inner();
      for (let waits = 0; waits < 40 && !(now[0] === width && now[1] === height); waits += 1) {
        await new Promise((r) => { setTimeout(r, 50); });
        const next = await inner();
        if (next[0] === now[0] && next[1] === now[1] && waits >= 4) break;
        now = next;
      }
      if (now[0] === width && now[1] === height) return;
      rect = { width: rect.width + width - now[0], height: rect.height + height - now[1] };
    }
    throw new Error(`WebKit's viewport stays off ${width}x${height}: ${await inner()}`);
  }

  viewport() {
    return null;
  }

  async screenshot() {
    return Buffer.from(await this.send('GET', '/screenshot'), 'base64');
  }

  // Closing the last window would end the session: that one is emptied and
  // kept for the next page.
  async close() {
    this.browser.pages.delete(this);
    if (this.browser.pages.size === 0) {
      await this.send('POST', '/url', { url: 'about:blank' });
      this.browser.firstWindow = this.handle;
    } else {
      await this.send('DELETE', '/window');
      this.session.current = null;
    }
  }

  on() {
    // The page's console and failures are recorded from inside (harness.mjs).
    return this;
  }
}

class ElementHandle {
  constructor(page, selector) {
    this.page = page;
    this.selector = selector;
  }

  // Cut from a picture of the viewport: WebKit's own picture of an element
  // leaves its last rows unpainted.
  async screenshot() {
    const box = await this.page.$eval(this.selector, (el) => {
      const r = el.getBoundingClientRect();
      return [r.left, r.top, r.width, r.height].map(Math.round);
    });
    return encodePng(crop(decodePng(await this.page.screenshot()), box));
  }

  async evaluate(fn, ...args) {
    return this.page.$eval(this.selector, fn, ...args);
  }
}

class Browser {
  constructor(screen, driver, session, keepInit) {
    this.screen = screen;
    this.driver = driver;
    this.session = session;
    this.keepInit = keepInit;
    this.pages = new Set();
    this.firstWindow = null;
  }

  async newPage() {
    let handle;
    if (this.firstWindow) {
      handle = this.firstWindow;
      this.firstWindow = null;
    } else {
      ({ handle } = await this.session.send('POST', '/window/new', { type: 'window' }));
    }
    const page = new Page(this, handle);
    this.pages.add(page);
    return page;
  }

  async close() {
    try {
      await this.session.send('DELETE', '');
    } catch (e) {
      // the browser may have gone already; the processes end below either way
    }
    for (const child of [this.driver, this.screen]) {
      if (child.exitCode === null) {
        const ended = new Promise((resolve) => { child.once('exit', resolve); });
        child.kill();
        await ended;
      }
    }
  }
}

// `keepInit(script)` stores a page's own scripts where the test server finds
// them and returns their key.
export async function launchWebKit(keepInit) {
  const { screen, display } = await startScreen();
  const port = await freePort();
  const driver = spawn(DRIVER, [`--port=${port}`], {
    env: { ...process.env, DISPLAY: display },
    stdio: ['ignore', 'ignore', 'inherit'],
  });
  const base = `http://127.0.0.1:${port}`;
  // The driver is ready once it answers.
  for (let ready = false; !ready;) {
    if (driver.exitCode !== null) throw new Error(`${DRIVER} ended with ${driver.exitCode}`);
    ready = await fetch(`${base}/status`).then((r) => r.ok, () => false);
    if (!ready) await new Promise((r) => { setTimeout(r, 50); });
  }
  const session = new Session(base);
  const created = await session.send('POST', '', {
    capabilities: {
      alwaysMatch: {
        'webkitgtk:browserOptions': { binary: MINIBROWSER, args: ['--automation'] },
      },
    },
  });
  session.id = created.sessionId;
  const browser = new Browser(screen, driver, session, keepInit);
  browser.firstWindow = await session.send('GET', '/window');
  session.current = browser.firstWindow;
  return browser;
}
