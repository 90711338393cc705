// The page's service worker: on the first visit it keeps every file of this version, so that the page starts and
// patches with the network cut. A new version is a new script (the build writes its version and files above this
// text), which the browser installs when the page registers it, once the page is ready: the page that runs then
// has every file it needs in memory, so the new version takes over at once and serves the next start.
const kCache = `korvel-${kVersion}`;

self.addEventListener('install', (event) => {
  // Checked with the server, so that a version keeps its own files; what the first visit has just loaded is
  // confirmed by a host that tells whether a file changed rather than sent again.
  event.waitUntil(
    caches
      .open(kCache)
      .then((cache) => cache.addAll(kFiles.map((file) => new Request(file, { cache: 'no-cache' }))))
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) => Promise.all(names.filter((name) => name !== kCache).map((name) => caches.delete(name))))
      .then(() => self.clients.claim()),
  );
});

self.addEventListener('message', (event) => {
  if (event.data === 'version') event.ports[0]?.postMessage(kVersion);
});

self.addEventListener('fetch', (event) => {
  const { request } = event;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    caches
      .open(kCache)
      .then((cache) => cache.match(request, { ignoreSearch: true }))
      .then((kept) => kept ?? fetch(request)),
  );
});
