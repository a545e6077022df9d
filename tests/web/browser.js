// What the browser tests and the benchmark share: the reference server on a
// free port, Debian's Chromium driven over its DevTools protocol
// (playwright-core, with no browser of its own), taps, frames stepped on the
// game's virtual clock, and screen pictures.
'use strict';
const { spawn, execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { chromium } = require('playwright-core');
const { PNG } = require('pngjs');

const kStartSeconds = 60;

function findChromium() {
  if (process.env.KESTRUNE_CHROMIUM) return process.env.KESTRUNE_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch (e) { /* next */ }
    }
  }
  throw new Error('no chromium on PATH (set KESTRUNE_CHROMIUM)');
}

// The reference server with the page beside its API; resolves with its
// address once it prints the line saying it listens.
function startServer(serverBinary, site, dataDir) {
  return new Promise((resolve, reject) => {
    const child = spawn(serverBinary, ['--host', '127.0.0.1', '--port', '0', '--db',
                                       path.join(dataDir, 'scores.db'), '--static', site],
                        { stdio: ['ignore', 'pipe', 'pipe'] });
    let out = '';
    const timer = setTimeout(() => reject(new Error('the server did not start: ' + out)), 20000);
    const onData = (chunk) => {
      out += chunk;
      const match = /listening on (http:\/\/127\.0\.0\.1:\d+)/.exec(out);
      if (match) {
        clearTimeout(timer);
        resolve({ url: match[1], stop: () => child.kill('SIGTERM') });
      }
    };
    child.stdout.on('data', onData);
    child.stderr.on('data', onData);
    child.on('exit', (code) => { clearTimeout(timer); reject(new Error('the server exited (' + code + '): ' + out)); });
  });
}

async function launchBrowser() {
  // Software GL, and none of the browser's own traffic to the outside.
  return chromium.launch({
    executablePath: findChromium(),
    args: ['--disable-gpu', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
           '--disable-background-networking', '--disable-component-update', '--disable-sync',
           '--disable-quic', '--no-first-run', '--disable-background-timer-throttling',
           '--disable-renderer-backgrounding'],
  });
}

// One page of the game in its own browser profile (context), watched for
// console errors and failed loads.
class GamePage {
  constructor(context, page) {
    this.context = context;
    this.page = page;
    this.errors = [];
    this.transferred = 0;
    page.on('console', (m) => {
      if (m.type() !== 'error') return;
      const where = m.location() && m.location().url ? ' (' + m.location().url + ')' : '';
      this.errors.push('console: ' + m.text() + where);
    });
    page.on('pageerror', (e) => this.errors.push('page: ' + e.message));
    page.on('requestfinished', async (request) => {
      try {
        const sizes = await request.sizes();
        this.transferred += sizes.responseBodySize + sizes.responseHeadersSize;
      } catch (e) { /* the page went away */ }
    });
  }

  static async open(browser, options = {}) {
    const context = await browser.newContext({
      viewport: options.viewport || { width: 800, height: 480 },
      deviceScaleFactor: options.scale || 1,
      hasTouch: true,
      isMobile: false,
      serviceWorkers: options.serviceWorkers || 'allow',
    });
    return new GamePage(context, await context.newPage());
  }

  // Loads the page and waits for the program to be ready. `driven` stops
  // the browser's own frames: the test steps them.
  async load(url, { driven = true, seed = 7 } = {}) {
    const query = [];
    if (driven) query.push('driven=1');
    if (seed >= 0) query.push('seed=' + seed);
    await this.page.goto(url + '/' + (query.length ? '?' + query.join('&') : ''));
    await this.waitReady();
  }

  async reload() {
    await this.page.reload();
    await this.waitReady();
  }

  async waitReady() {
    await this.page.waitForFunction(() => window.Module && Module.calledRun && Module._kestrune_drive &&
                                          Module.kestrune.artReady(), null, { timeout: kStartSeconds * 1000 });
  }

  async drive(frames) {
    return this.page.evaluate((n) => Module._kestrune_drive(n), frames);
  }

  async tap(x, y) {
    await this.page.touchscreen.tap(x, y);
  }

  // A finger dragged from one point to another over `steps` frames.
  async swipe(from, to, steps = 12) {
    const cdp = await this.context.newCDPSession(this.page);
    const at = (i) => [{ x: from[0] + (to[0] - from[0]) * i / steps, y: from[1] + (to[1] - from[1]) * i / steps }];
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(0) });
    for (let i = 1; i <= steps; i++) {
      await this.drive(1);
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at(i) });
    }
    await this.drive(1);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await cdp.detach();
  }

  async call(name, ...args) {
    return this.page.evaluate(([n, a]) => Module['_' + n](...a), [name, args]);
  }

  async state() {
    return this.page.evaluate(() => document.documentElement.dataset.kestrune || '');
  }

  async picture() {
    return PNG.sync.read(await this.page.screenshot());
  }

  async close() {
    await this.context.close();
  }
}

// Mean difference per channel (0-255) and the share of pixels off by more
// than `far` in any channel, inside an optional region.
function compare(a, b, far = 48, region = null) {
  if (a.width !== b.width || a.height !== b.height) return { mean: 255, farShare: 1 };
  const r = region || { x: 0, y: 0, w: a.width, h: a.height };
  let sum = 0, farCount = 0, count = 0;
  for (let y = r.y; y < r.y + r.h; y++) {
    for (let x = r.x; x < r.x + r.w; x++) {
      const i = (y * a.width + x) * 4;
      let worst = 0;
      for (let c = 0; c < 3; c++) {
        const d = Math.abs(a.data[i + c] - b.data[i + c]);
        sum += d;
        if (d > worst) worst = d;
      }
      if (worst > far) farCount++;
      count++;
    }
  }
  return { mean: sum / (count * 3), farShare: farCount / count };
}

function readPng(file) {
  return PNG.sync.read(fs.readFileSync(file));
}

function writePng(file, picture) {
  fs.writeFileSync(file, PNG.sync.write(picture));
}

function tempDir(prefix) {
  return fs.mkdtempSync(path.join(os.tmpdir(), prefix));
}

// The native program on the off-screen surface backend, for reference
// pictures and timings.
function runNative(binary, args) {
  return execFileSync(binary, args, { stdio: ['ignore', 'pipe', 'pipe'], timeout: 120000 });
}

module.exports = { startServer, launchBrowser, GamePage, compare, readPng, writePng, tempDir, runNative };
