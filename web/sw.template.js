// The game offline: the files of this build are kept in a cache named after
// their contents; the page, script and core data are fetched at install, the
// large artwork and the music the first time the game asks for them. The
// game server's answers are never cached.
'use strict';
var VERSION = '@VERSION@';
var CORE = @CORE@;
var LATER = @LATER@;
var CACHE = 'kestrune-' + VERSION;

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) { return cache.addAll(CORE); })
    .then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) { return n.indexOf('kestrune-') === 0 && n !== CACHE; })
      .map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }));
});

function ours(url) {
  var scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || url.pathname.indexOf(scope.pathname) !== 0) return null;
  var name = url.pathname.slice(scope.pathname.length);
  if (name === '') name = './';
  return CORE.indexOf(name) >= 0 || LATER.indexOf(name) >= 0 ? name : null;
}

self.addEventListener('fetch', function (event) {
  if (event.request.method !== 'GET') return;
  var url = new URL(event.request.url);
  var name = ours(url);
  if (!name) return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(name).then(function (hit) {
      if (hit) return hit;
      return fetch(event.request).then(function (reply) {
        if (reply.ok) cache.put(name, reply.clone());
        return reply;
      });
    });
  }));
});
