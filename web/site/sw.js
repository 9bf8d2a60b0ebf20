// The game's offline copy. Every file of the site is cached when this worker installs; pages
// are then served from that copy, so a second visit plays without a network. The cache is named
// after a digest of the site's files (written in by assemble-site.mjs): a new build is a new
// worker with a new cache, which replaces the old one when it takes over.
'use strict';

const CACHE = 'harrowmark-@VERSION@';
const FILES = @FILES@;

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches
      .open(CACHE)
      .then((cache) => cache.addAll(FILES))
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) => Promise.all(names.filter((name) => name.startsWith('harrowmark-') && name !== CACHE).map((name) => caches.delete(name))))
      .then(() => self.clients.claim()),
  );
});

// The cached copy first (the page's own options in its address do not change the file), the
// network for anything the copy lacks.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    caches.open(CACHE).then((cache) =>
      cache.match(request, { ignoreSearch: true }).then((cached) => cached || fetch(request)),
    ),
  );
});
