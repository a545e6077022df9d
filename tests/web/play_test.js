// The game in a real browser: Debian's headless Chromium drives the built
// page (build/web) served by the reference server, the way a phone's
// browser would, with touch events only. Frames are stepped on the game's
// virtual clock (?driven=1), so every run sees the same screens.
//
//   node play_test.js --site DIR --server BIN --native BIN --assets DIR [--out DIR]
//
// One browser profile plays a first visit: no console error, language,
// home and level list by taps, the back button, level 1's tutorial and the
// level won by tapping ducks, a pause when the page is hidden, a high score
// posted to the server; a second tab is turned away; a reload keeps the
// finished level; with the network gone it still starts and its high
// scores say the server cannot be reached. Home and level 1 are compared
// with the native program's surface backend, and a swipe turns the level
// list's page. Exit status 0 when every check passed.
'use strict';
const fs = require('fs');
const path = require('path');
const b = require('./browser.js');

const args = {};
for (let i = 2; i + 1 < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
for (const need of ['site', 'server', 'native', 'assets']) {
  if (!args[need]) {
    console.error('play_test.js: --' + need + ' is missing');
    process.exit(2);
  }
}
const out = args.out || b.tempDir('kestrune-web-shots-');
fs.mkdirSync(out, { recursive: true });

// Window pixels (y down) of the 800x480 page, as the desktop play-through
// test has them.
const kEnglish = [215, 133];  // language screen, first button (top left)
const kPlay = [400, 240];
const kLevelOne = [169, 139];  // level list, top-left button
const kGameArea = [300, 260];
const kTutorialFirstCell = [440, 240];
const kTutorialSecondCell = [520, 360];
const kPauseResume = [220, 240];
const kLevelClock = { x: 700, y: 0, w: 100, h: 40 };
const kRetry = [448, 303];  // the "level failed" panel
const kPostScore = [400, 391];  // the "level complete" panel
const kPostName = [400, 247];  // the name dialog
const kPlayerName = 'Browser Fox';
const kPlayButton = { x: 300, y: 210, w: 200, h: 60 };
const kLevelGrid = { x: 80, y: 70, w: 640, h: 320 };
const kDailyAward = [160, 303];  // its first button
const kHighScores = [400, 320];  // home, the cup
// The high-score dialog's first line of a message (the table's place).
const kFirstMessageLine = { x: 250, y: 190, w: 300, h: 25 };
const kDuckWhite = [253, 251, 244];
// Frames at 60 per second of the virtual clock.
const kLoading = 120;
const kScreenChange = 60;
const kTutorialStep = 120;
const kHuntFrames = 60 * 60;  // a round lasts well under a minute
const kHuntTap = 30;
const kRounds = 3;
const kLookAround = [[700, 240], [420, 80], [100, 240], [420, 360]];
const kLookAroundFrames = 45;
// Software GL against SDL's software renderer: the same picture, but
// smoothing and edges differ a little.
const kMeanTolerance = 6;
const kFarShareTolerance = 0.04;

const results = [];
function check(name, ok, detail = '') {
  results.push({ name, ok });
  console.log((ok ? 'ok    ' : 'FAIL  ') + name + (detail ? ' - ' + detail : ''));
  return ok;
}

function insideButtonsOrHud(x, y) {
  return y < 45 || (x < 95 && y > 385) || (x > 520 && y > 385);
}

// The centre of the 40 px square holding most duck-white pixels, outside
// the HUD and the buttons; null when no duck is in view.
function findDuck(picture) {
  const block = 40, columns = Math.ceil(picture.width / block);
  const counts = new Map();
  for (let y = 0; y < picture.height; y += 2) {
    for (let x = 0; x < picture.width; x += 2) {
      const i = (y * picture.width + x) * 4;
      const d = picture.data;
      if (Math.abs(d[i] - kDuckWhite[0]) <= 5 && Math.abs(d[i + 1] - kDuckWhite[1]) <= 5 &&
          Math.abs(d[i + 2] - kDuckWhite[2]) <= 5) {
        const key = Math.floor(y / block) * columns + Math.floor(x / block);
        counts.set(key, (counts.get(key) || 0) + 1);
      }
    }
  }
  let best = null, bestCount = 7;
  for (const [key, count] of counts) {
    const x = (key % columns) * block + block / 2, y = Math.floor(key / columns) * block + block / 2;
    if (count > bestCount && !insideButtonsOrHud(x, y)) {
      best = [x, y];
      bestCount = count;
    }
  }
  return best;
}

// The "level failed" panel: its cream face around the middle.
function failedPanel(picture) {
  const i = (170 * picture.width + 400) * 4;
  const d = picture.data;
  return d[i] > 245 && d[i + 1] > 235 && d[i + 2] > 215 && d[i + 2] < 240;
}

// Dark pixels of the dialogs' outlined letters inside a region.
function textPixels(picture, r) {
  let count = 0;
  for (let y = r.y; y < r.y + r.h; y++) {
    for (let x = r.x; x < r.x + r.w; x++) {
      const i = (y * picture.width + x) * 4;
      if (picture.data[i] < 120 && picture.data[i + 1] < 120 && picture.data[i + 2] < 120) count++;
    }
  }
  return count;
}

function save(name, picture) {
  b.writePng(path.join(out, name + '.png'), picture);
}

// The native program's picture after `frames` frames on the surface
// backend, from a copy of the web's save.
function nativePicture(name, frames, store, extra = [], size = '800x480') {
  const dataDir = b.tempDir('kestrune-web-native-');
  if (store) fs.writeFileSync(path.join(dataDir, 'kestrune.store'), store);
  const file = path.join(out, name + '-native.png');
  b.runNative(args.native, ['--assets', args.assets, '--backend', 'surface', '--size', size, '--seed', '7',
                            '--data-dir', dataDir, '--frames', String(frames), '--screenshot', file, ...extra]);
  fs.rmSync(dataDir, { recursive: true, force: true });
  return b.readPng(file);
}

function compareWithNative(name, web, native) {
  save(name + '-web', web);
  const d = b.compare(web, native);
  check(name + ' looks as on the desktop', d.mean <= kMeanTolerance && d.farShare <= kFarShareTolerance,
        'mean ' + d.mean.toFixed(2) + ', far ' + (100 * d.farShare).toFixed(2) + '%');
}

// The tutorial: a message, a run, a run with a turn, a message.
async function playTutorial(game) {
  await game.tap(...kGameArea);
  await game.drive(kTutorialStep);
  await game.tap(...kTutorialFirstCell);
  await game.drive(kTutorialStep);
  await game.tap(...kTutorialSecondCell);
  await game.drive(kTutorialStep);
  await game.tap(...kGameArea);
  await game.drive(kHuntTap);
}

// Taps the duck in view until the level is won (true) or lost (false).
async function huntDucks(game) {
  let lookedAround = 0;
  for (let f = 0; f < kHuntFrames; f += kHuntTap) {
    const picture = await game.picture();
    if (process.env.KESTRUNE_WEB_DEBUG) save('hunt-' + String(f).padStart(5, '0'), picture);
    if (failedPanel(picture)) return false;
    const duck = findDuck(picture);
    // No duck in view: the map is larger than the screen, so the fox looks
    // around it, one edge after another.
    if (duck) await game.tap(...duck);
    else await game.tap(...kLookAround[(lookedAround++) % kLookAround.length]);
    await game.drive(duck ? kHuntTap : kLookAroundFrames);
    if ((await game.call('kestrune_level_done', 1)) === 1) return true;
  }
  return false;
}

// From the "level complete" panel: a name typed on the keyboard, posted,
// and the reference server's table has it.
async function postHighScore(game, server) {
  await game.tap(...kPostScore);
  await game.drive(kScreenChange);
  await game.page.keyboard.type(kPlayerName);
  await game.drive(kHuntTap);
  const posted = game.page.waitForResponse((r) => r.url().includes('/mobile/AddGameHighScores'), { timeout: 20000 });
  await game.tap(...kPostName);
  await game.drive(kHuntTap);
  const reply = await posted.catch(() => null);
  await game.drive(kScreenChange);
  save('level1-posted', await game.picture());
  const table = await fetch(server.url + '/mobile/GameHighScoresByCode?gameCode=KESTRUNE').then((r) => r.text());
  check('a high score posted reaches the server', !!reply && reply.ok() && table.includes('"' + kPlayerName + '"'),
        reply ? 'reply ' + reply.status() + ', table ' + table.slice(0, 120) : 'no request');
}

async function storeBytes(game) {
  const bytes = await game.page.evaluate(() => Array.from(FS.readFile('/saves/kestrune.store')));
  return Buffer.from(bytes);
}

// The network errors of the analytics address: no analytics service runs
// here, and the desktop program skips them quietly too.
function pageErrors(game, analytics) {
  return game.errors.filter((e) => !(analytics && e.includes('Failed to load resource') && e.includes(analytics)));
}

async function firstVisit(browser, server) {
  const game = await b.GamePage.open(browser);
  const fetched = [];
  game.page.on('request', (r) => fetched.push(new URL(r.url()).pathname));
  const analytics = 'http://127.0.0.1:8081';
  await game.load(server.url);
  // Frames of the loading scene, and the same on the desktop.
  const frames = await game.drive(kLoading);
  check('the page starts the game', frames === kLoading && (await game.state()) === 'running');
  check('800x480 needs no large artwork and no music before a touch',
        !fetched.includes('/720x1200.data') && !fetched.includes('/music.data'));

  await game.tap(...kEnglish);
  await game.drive(kScreenChange);

  const home = await game.picture();
  save('home-first', home);
  await game.tap(...kPlay);
  await game.drive(kScreenChange);
  save('levels', await game.picture());
  // The browser's back button is the back key: the level list goes back
  // home, and Play opens it again.
  await game.page.goBack();
  await game.drive(kScreenChange);
  const wentBack = b.compare(home, await game.picture(), 48, kPlayButton);
  check('the back button goes back a screen', wentBack.farShare < 0.02,
        'Play button ' + (100 * wentBack.farShare).toFixed(2) + '% off');
  await game.tap(...kPlay);
  await game.drive(kScreenChange);
  await game.tap(...kLevelOne);
  await game.drive(kTutorialStep);
  const level = await game.picture();
  save('level1-welcome', level);

  await playTutorial(game);
  save('level1-hunt', await game.picture());

  // Hidden, the page pauses the level at once, as a phone app going to the
  // background; shown again it waits under the pause panel.
  await game.page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  const pausedHidden = await game.call('kestrune_paused');
  await game.page.evaluate(() => {
    delete document.hidden;
    delete document.visibilityState;
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await game.drive(kHuntTap);
  const back = await game.picture();
  await game.drive(kScreenChange);
  const later = await game.picture();
  save('level1-back-from-hidden', later);
  // The level's clock stands still under the pause panel.
  const still = b.compare(back, later, 16, kLevelClock);
  check('a hidden page pauses the level', pausedHidden === 1 && still.farShare === 0,
        'director paused ' + pausedHidden + ', level moved ' + (100 * still.farShare).toFixed(2) + '%');
  await game.tap(...kPauseResume);
  await game.drive(kScreenChange);
  const resumed = b.compare(later, await game.picture(), 16, kLevelClock);
  check('the pause panel resumes the level', resumed.farShare > 0);

  // Three ducks before the clock runs out; a lost round is played again,
  // tutorial and all.
  let won = false;
  for (let round = 0; round < kRounds && !won; round++) {
    if (round > 0) {
      await game.tap(...kRetry);
      await game.drive(kTutorialStep);
      await playTutorial(game);
    }
    won = await huntDucks(game);
  }
  await game.drive(kScreenChange);
  save('level1-won', await game.picture());
  check('level 1 is won by taps', won);
  if (won) await postHighScore(game, server);
  await game.page.evaluate(() => Module.kestrune.saved());
  check('no console error', pageErrors(game, analytics).length === 0, pageErrors(game, analytics).join('; '));
  return game;
}

// A second tab of the same browser is told the game is open elsewhere and
// leaves the save alone.
async function secondTab(game, server) {
  const other = await game.context.newPage();
  await other.goto(server.url + '/?driven=1');
  const told = await other.waitForFunction(() => document.documentElement.dataset.kestrune === 'elsewhere',
                                           null, { timeout: 20000 }).then(() => true, () => false);
  const started = await other.evaluate(() => !!window.Module);
  await other.close();
  check('a second tab is told the game is open elsewhere', told && !started);
}

// The second start: the home screen under the daily award, here and on
// the desktop from the same save.
async function reloadKeepsProgress(game) {
  const store = await storeBytes(game);
  await game.reload();
  await game.drive(kLoading + kScreenChange);
  check('a reload keeps the finished level', (await game.call('kestrune_level_done', 1)) === 1);
  const frames = await game.call('kestrune_frames');
  compareWithNative('home', await game.picture(), nativePicture('home', frames, store));
}

async function offlineStart(game) {
  const controlled = await game.page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    return !!navigator.serviceWorker.controller;
  });
  await game.context.setOffline(true);
  let started = false;
  try {
    await game.reload();
    started = (await game.drive(kLoading)) === kLoading && (await game.state()) === 'running';
  } catch (e) {
    started = false;
  }
  check('it starts offline after the first visit', controlled && started,
        controlled ? '' : 'no service worker controls the page');
  if (started) {
    // The third start offers the daily award; then the high scores say the
    // server cannot be reached instead of loading for ever.
    await game.tap(...kDailyAward);
    await game.drive(kTutorialStep);
    await game.tap(...kHighScores);
    await game.drive(kHuntTap);
    const loading = await game.picture();
    await game.drive(kTutorialStep);
    const answer = await game.picture();
    save('high-scores-offline', answer);
    const said = textPixels(answer, kFirstMessageLine) > 200 && textPixels(loading, kFirstMessageLine) === 0;
    check('offline, the high scores say the server cannot be reached', said);
  }
  await game.context.setOffline(false);
}

// A fresh profile taken to the level list: English, then Play.
async function openLevelList(browser, server) {
  const game = await b.GamePage.open(browser);
  await game.load(server.url);
  await game.drive(kLoading);
  await game.tap(...kEnglish);
  await game.drive(kScreenChange);
  await game.tap(...kPlay);
  await game.drive(kScreenChange);
  return game;
}

// A swipe on the level list turns its page: the buttons slide away.
async function swipeLevelList(browser, server) {
  const game = await openLevelList(browser, server);
  const before = await game.picture();
  await game.swipe([600, 240], [150, 240]);
  await game.drive(kScreenChange);
  const after = await game.picture();
  save('levels-swiped', after);
  const moved = b.compare(before, after, 48, kLevelGrid);
  check('a swipe turns the level list\'s page', moved.farShare > 0.2, (100 * moved.farShare).toFixed(1) + '% changed');
  await game.close();
}

// A 960x540 window at twice the pixel density: the canvas has 1920x1080
// pixels, the large artwork set is fetched for it, and the language screen
// looks as the desktop's at --size 1920x1080.
async function largeScreen(browser, server) {
  const game = await b.GamePage.open(browser, { viewport: { width: 960, height: 540 }, scale: 2 });
  const fetched = [];
  game.page.on('request', (r) => fetched.push(new URL(r.url()).pathname));
  await game.load(server.url);
  await game.drive(kLoading);
  check('a dense screen fetches the large artwork', fetched.includes('/720x1200.data'));
  const native = nativePicture('language-1920x1080', kLoading, null, [], '1920x1080');
  compareWithNative('the language screen at 1920x1080', await game.picture(), native);
  await game.close();
}

function levelOneNative() {
  return nativePicture('level1', kLoading + kTutorialStep, null, ['--level', '1']);
}

async function levelOneLikeNative(browser, server) {
  // Straight to level 1 as `--level 1` does: the web page has no such
  // option, so the same taps from a fresh profile, and the frames counted.
  const game = await openLevelList(browser, server);
  await game.tap(...kLevelOne);
  await game.drive(kTutorialStep);
  compareWithNative('level 1', await game.picture(), levelOneNative());
  await game.close();
}

(async () => {
  const dataDir = b.tempDir('kestrune-web-server-');
  const server = await b.startServer(args.server, args.site, dataDir);
  const browser = await b.launchBrowser();
  try {
    const game = await firstVisit(browser, server);
    await secondTab(game, server);
    await reloadKeepsProgress(game);
    await offlineStart(game);
    await game.close();
    await levelOneLikeNative(browser, server);
    await swipeLevelList(browser, server);
    await largeScreen(browser, server);
  } catch (e) {
    check('the run went through', false, e.stack);
  } finally {
    await browser.close();
    server.stop();
    fs.rmSync(dataDir, { recursive: true, force: true });
  }
  const failed = results.filter((r) => !r.ok).length;
  console.log(failed ? failed + ' of ' + results.length + ' checks failed (pictures in ' + out + ')'
                     : 'all ' + results.length + ' checks passed');
  process.exit(failed ? 1 : 0);
})();
