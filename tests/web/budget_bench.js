// The browser version's budgets, measured against the native program on
// this machine in the same run, both on software GL. Prints one goal line
// per budget ("goal ... ok" or "goal ... MISSED") and exits 0.
//
//   xvfb-run -a tests/web/run.sh budget_bench.js --site DIR --server BIN --native BIN --assets DIR
//
// - transfer: bytes over the network (page, worker and all) until the
//   first screen at 800x480 is up, from an empty browser profile: <= 8 MB;
// - frame: one frame of level 28, web (frames stepped back to back in the
//   page) against native (CPU time of the window program per frame): <= 2x;
// - start: the page's load to its first frame, against the native
//   program's start to its first frame and exit: <= 1.5x.
'use strict';
const { spawnSync } = require('child_process');
const path = require('path');
const fs = require('fs');
const b = require('./browser.js');

const args = {};
for (let i = 2; i + 1 < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];

const kTransferBudget = 8 * 1024 * 1024;
const kFrameRatio = 2.0;
const kStartRatio = 1.5;
const kLevel = 28;
const kWarmFrames = 120;
const kMeasuredFrames = 600;
const kRepeats = 5;

function median(values) {
  const sorted = values.slice().sort((x, y) => x - y);
  return sorted[Math.floor(sorted.length / 2)];
}

function goal(name, value, limit, unit) {
  const ok = value <= limit;
  console.log('goal ' + name + ': ' + value.toFixed(2) + ' ' + unit + ' (limit ' + limit.toFixed(2) + ') ' +
              (ok ? 'ok' : 'MISSED'));
}

// The native window program under the caller's X display; returns its CPU
// seconds (user + system) and wall seconds.
function runNativeWindow(extra) {
  const dataDir = b.tempDir('kestrune-bench-');
  const started = process.hrtime.bigint();
  const run = spawnSync('bash', ['-c', '"$@" >/dev/null 2>&1; times', 'bench', args.native, '--assets', args.assets,
                                 '--backend', 'window', '--size', '800x480', '--seed', '7', '--data-dir', dataDir,
                                 ...extra], { encoding: 'utf8' });
  const wall = Number(process.hrtime.bigint() - started) / 1e9;
  fs.rmSync(dataDir, { recursive: true, force: true });
  const lines = run.stdout.trim().split('\n');
  const seconds = (text) => text.split(/\s+/).reduce((sum, t) => {
    const m = /(\d+)m([\d.]+)s/.exec(t);
    return sum + (m ? Number(m[1]) * 60 + Number(m[2]) : 0);
  }, 0);
  return { cpu: seconds(lines[lines.length - 1] || ''), wall };
}

async function firstScreenTransfer(browser, server) {
  const game = await b.GamePage.open(browser);
  let bytes = 0;
  game.context.on('requestfinished', async (request) => {
    try {
      const sizes = await request.sizes();
      bytes += sizes.responseBodySize + sizes.responseHeadersSize;
    } catch (e) { /* gone */ }
  });
  await game.page.goto(server.url + '/?seed=7');
  await game.page.waitForFunction(() => window.Module && Module.kestrune && Module.kestrune.firstFrameAt !== null,
                                  null, { timeout: 60000 });
  // The worker has its own copies of the files once it is ready.
  await game.page.evaluate(() => navigator.serviceWorker.ready);
  await game.close();
  return bytes;
}

async function webStart(browser, server) {
  const times = [];
  for (let i = 0; i < kRepeats; i++) {
    const game = await b.GamePage.open(browser, { serviceWorkers: 'block' });
    await game.page.goto(server.url + '/?seed=7');
    await game.page.waitForFunction(() => window.Module && Module.kestrune && Module.kestrune.firstFrameAt !== null,
                                    null, { timeout: 60000 });
    times.push(await game.page.evaluate(() => Module.kestrune.firstFrameAt / 1000));
    await game.close();
  }
  return median(times);
}

async function webFrame(browser, server) {
  const game = await b.GamePage.open(browser);
  await game.page.goto(server.url + '/?driven=1&seed=7&level=' + kLevel);
  await game.waitReady();
  await game.drive(kWarmFrames);
  const times = [];
  for (let i = 0; i < kRepeats; i++) {
    times.push(await game.page.evaluate(async (n) => {
      // Reading a pixel back waits until the GL work of every frame is done.
      const gl = Module.canvas.getContext('webgl2') || Module.canvas.getContext('webgl');
      const pixel = new Uint8Array(4);
      const t0 = performance.now();
      Module._kestrune_drive(n);
      gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
      return (performance.now() - t0) / n;
    }, kMeasuredFrames / kRepeats));
  }
  await game.close();
  return median(times);
}

function nativeFrame() {
  const times = [];
  for (let i = 0; i < kRepeats; i++) {
    const short = runNativeWindow(['--level', String(kLevel), '--frames', String(kWarmFrames)]);
    const long = runNativeWindow(['--level', String(kLevel), '--frames', String(kWarmFrames + kMeasuredFrames)]);
    times.push((long.cpu - short.cpu) * 1000 / kMeasuredFrames);
  }
  return median(times);
}

function nativeStart() {
  const times = [];
  for (let i = 0; i < kRepeats; i++) times.push(runNativeWindow(['--frames', '1']).wall);
  return median(times);
}

(async () => {
  if (!process.env.DISPLAY) {
    console.error('budget_bench.js: no X display for the native window (run it under xvfb-run -a)');
    process.exit(2);
  }
  const dataDir = b.tempDir('kestrune-bench-server-');
  const server = await b.startServer(args.server, args.site, dataDir);
  const browser = await b.launchBrowser();
  try {
    const bytes = await firstScreenTransfer(browser, server);
    const frameWeb = await webFrame(browser, server);
    const frameNative = nativeFrame();
    const startWeb = await webStart(browser, server);
    const startNative = nativeStart();
    console.log('first screen transfer ' + (bytes / 1048576).toFixed(2) + ' MB');
    console.log('level ' + kLevel + ' frame: web ' + frameWeb.toFixed(2) + ' ms, native ' + frameNative.toFixed(2) + ' ms');
    console.log('start to first frame: web ' + startWeb.toFixed(3) + ' s, native ' + startNative.toFixed(3) + ' s');
    goal('first screen transfer', bytes / 1048576, kTransferBudget / 1048576, 'MB');
    goal('level ' + kLevel + ' frame, web / native', frameWeb / frameNative, kFrameRatio, 'x');
    goal('start, web / native', startWeb / startNative, kStartRatio, 'x');
  } finally {
    await browser.close();
    server.stop();
    fs.rmSync(dataDir, { recursive: true, force: true });
  }
})().catch((e) => { console.error(e); process.exit(1); });
