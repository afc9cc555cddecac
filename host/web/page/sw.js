"use strict";
// The page's service worker: it keeps every file of the site in a cache named
// after this build, so that a second visit plays without the network. A new
// build has a new name (the build writes it below from the files' contents);
// the browser installs it beside the old one, which is dropped once the new
// one takes over.

const kVersion = "@SITE_VERSION@";
const kFiles = [@SITE_FILES@];
const kPrefix = "skelvandrium-";
const kCache = kPrefix + kVersion;

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(kCache);
    // Fresh from the server, never from the browser's HTTP cache, so that
    // the files are all of this build.
    await cache.addAll(kFiles.map((file) => new Request(file, {cache: "reload"})));
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(kPrefix) && name !== kCache) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// The page whatever its address says (?keys=, ?time=, &headless are read by
// the page itself), and each kept file as kept; anything else from the
// network.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(kCache);
    const kept = request.mode === "navigate" ?
        await cache.match("index.html") :
        await cache.match(request, {ignoreSearch: true});
    return kept || fetch(request);
  })());
});
