// The page's side of the game: the canvas size, the data packages, the
// saves in IndexedDB, page visibility, the back button, sound on the first
// touch, and one tab at a time.
(function () {
  'use strict';
  var canvas = document.getElementById('canvas');
  var statusLine = document.getElementById('status');
  var ready = { '480x800': true };  // the standard set comes with the core data
  var asked = {};
  var needed = null;  // the artwork set the game asked for
  var pixels = { width: 800, height: 480 };
  var saving = false;
  var saveAgain = false;
  var saveWaiters = [];

  function say(text) {
    statusLine.textContent = text;
    statusLine.className = text ? '' : 'gone';
  }

  function measure() {
    var ratio = window.devicePixelRatio || 1;
    pixels.width = Math.max(1, Math.round(window.innerWidth * ratio));
    pixels.height = Math.max(1, Math.round(window.innerHeight * ratio));
  }

  function loadScript(src, done) {
    var s = document.createElement('script');
    s.src = src;
    s.async = false;
    s.onload = function () { if (done) done(true); };
    s.onerror = function () { if (done) done(false); };
    document.body.appendChild(s);
  }

  // A package the game asked for after start: its loader mounts the files
  // once they arrive and then releases the run dependency it took.
  function loadPackage(name) {
    if (ready[name] || asked[name]) return;
    asked[name] = true;
    loadScript(name + '.js', function (ok) {
      if (!ok) asked[name] = false;  // asked again next time
    });
  }
  function packagesSettled(left) {
    if (left !== 0) return;
    Object.keys(asked).forEach(function (name) {
      if (!asked[name] || ready[name]) return;
      ready[name] = true;
      if (name === 'music' && Module._kestrune_music_arrived) Module._kestrune_music_arrived();
    });
  }

  // IndexedDB keeps each file whole; the store writes its file whole and
  // renames it into place first, so a sync never sees half a save.
  function persist() {
    if (saving) { saveAgain = true; return; }
    saving = true;
    FS.syncfs(false, function (error) {
      saving = false;
      if (error) cannotSave();
      if (saveAgain) { saveAgain = false; persist(); return; }
      var waiters = saveWaiters; saveWaiters = [];
      waiters.forEach(function (w) { w(!error); });
    });
  }

  // The game goes on, but the player learns that a reload would lose it.
  var toldCannotSave = false;
  function cannotSave() {
    if (toldCannotSave) return;
    toldCannotSave = true;
    say('This browser does not keep the game\'s progress (its storage is blocked or full).');
    statusLine.className = 'note';
  }

  function mountSaves() {
    FS.mkdir('/saves');
    FS.mount(IDBFS, {}, '/saves');
    Module.addRunDependency('saves');
    FS.syncfs(true, function (error) {
      if (error) cannotSave();
      Module.removeRunDependency('saves');
    });
  }

  // Browsers start sound only after the player touched the page; the music
  // is fetched then too.
  var soundOn = false;
  function firstTouch() {
    if (soundOn) return;
    soundOn = true;
    var sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') sdl.audioContext.resume();
    loadPackage('music');
  }
  ['pointerdown', 'touchstart', 'keydown', 'mousedown'].forEach(function (type) {
    window.addEventListener(type, firstTouch, { capture: true, passive: true });
  });

  // The back button: one history entry stands for the game; popping it
  // is the back key, and the entry is put back.
  function watchBackButton() {
    history.pushState({ kestrune: true }, '');
    window.addEventListener('popstate', function () {
      if (Module._kestrune_back_key) Module._kestrune_back_key();
      history.pushState({ kestrune: true }, '');
    });
  }

  // The game lays itself out once, for the window it started in; when the
  // window changes (a phone turned round), the canvas keeps that shape,
  // as large as fits and centred.
  function watchResize() {
    var ratio = window.devicePixelRatio || 1;
    var width = pixels.width / ratio, height = pixels.height / ratio;
    function fit() {
      var scale = Math.min(window.innerWidth / width, window.innerHeight / height);
      canvas.style.width = Math.floor(width * scale) + 'px';
      canvas.style.height = Math.floor(height * scale) + 'px';
      canvas.style.left = Math.floor((window.innerWidth - width * scale) / 2) + 'px';
      canvas.style.top = Math.floor((window.innerHeight - height * scale) / 2) + 'px';
    }
    window.addEventListener('resize', fit);
    fit();
  }

  function watchVisibility() {
    document.addEventListener('visibilitychange', function () {
      Module._kestrune_page_visible(document.hidden ? 0 : 1);
    });
    window.addEventListener('pagehide', persist);
  }

  // ?seed=N makes the game's random choices repeatable (tests).
  function seedFromAddress() {
    var match = /[?&]seed=(\d+)/.exec(location.search);
    return match ? Number(match[1]) : -1;
  }

  var api = {
    seed: seedFromAddress,
    // ?level=N: the game opens level N after loading.
    level: function () {
      var match = /[?&]level=(\d+)/.exec(location.search);
      return match ? Number(match[1]) : 0;
    },
    // When the first frame was on the canvas, in page time (benchmark).
    firstFrameAt: null,
    firstFrame: function () { api.firstFrameAt = performance.now(); },
    // ?driven=1: the frames wait for a test to step them.
    driven: function () { return /[?&]driven=1/.test(location.search); },
    pixelWidth: function () { return pixels.width; },
    pixelHeight: function () { return pixels.height; },
    need: function (name) { needed = name; loadPackage(name); },
    has: function (name) { return !!ready[name]; },
    // Tests: the artwork the game asked for has arrived.
    artReady: function () { return needed !== null && !!ready[needed]; },
    persist: persist,
    started: function () {
      if (!toldCannotSave) say('');
      watchVisibility();
      watchBackButton();
      watchResize();
      document.documentElement.dataset.kestrune = 'running';
    },
    cannotDraw: function () {
      say('This browser cannot draw the game on this page. Another browser may.');
      document.documentElement.dataset.kestrune = 'failed';
    },
    ended: function () {
      say('Thanks for playing. Reload the page to play again.');
      document.documentElement.dataset.kestrune = 'ended';
    },
    // Tests: resolves once what was saved is in IndexedDB.
    saved: function () {
      return new Promise(function (done) {
        if (!saving) { done(true); return; }
        saveWaiters.push(done);
      });
    }
  };

  function start() {
    measure();
    window.Module = {
      canvas: canvas,
      kestrune: api,
      preRun: [mountSaves],
      monitorRunDependencies: packagesSettled,
      print: function (text) { console.log(text); },
      printErr: function (text) { console.warn(text); },
      onAbort: function () { say('The game stopped with an error. Reload the page to start again.'); }
    };
    loadScript('core.js');
    loadScript('kestrune.js');
  }

  function registerWorker() {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('sw.js').catch(function () {});
  }

  // Two tabs on one save would overwrite each other's progress: the second
  // one waits for the first to close.
  function startAlone() {
    if (!navigator.locks) { start(); return; }
    navigator.locks.request('kestrune-save', { ifAvailable: true }, function (lock) {
      if (!lock) {
        say('Kestrune is already open in another tab or window. Close it there, then reload this page.');
        document.documentElement.dataset.kestrune = 'elsewhere';
        return null;
      }
      start();
      return new Promise(function () {});  // held while the page lives
    });
  }

  registerWorker();
  startAlone();
})();
