// The service worker: keeps this build's files (BUILD_FILES, written above
// by the build with its version) in a cache of their own and answers the
// page from it, so that the game plays without a network. A newer build
// installs beside it and waits until the page asks it to take over at a
// start; the older build's cache is removed then.

const CACHE_PREFIX = 'trevanta-';
const CACHE = CACHE_PREFIX + BUILD_VERSION;

// The page's own policy (index.html) says the same; a worker's policy comes
// with its script's response, which this worker gives.
const WORKER_POLICY = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; object-src 'none'";

self.addEventListener('install', (event) => {
  // Straight from the server: an HTTP cache may still hold the older build.
  event.waitUntil(caches.open(CACHE).then((cache) =>
    cache.addAll(BUILD_FILES.map((file) => new Request(file, { cache: 'reload' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(names
    .filter((name) => name.startsWith(CACHE_PREFIX) && name !== CACHE)
    .map((name) => caches.delete(name)))));
});

self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

const scope = new URL('./', self.location.href);
const isPage = (url) => url.pathname === scope.pathname || url.pathname === `${scope.pathname}index.html`;

async function answer(request) {
  const url = new URL(request.url);
  const cache = await caches.open(CACHE);
  // The page under any of its addresses, whatever follows the '?'.
  const kept = request.mode === 'navigate' && isPage(url)
    ? await cache.match('index.html')
    : await cache.match(request);
  if (!kept) return fetch(request);
  if (request.destination !== 'worker') return kept;
  const headers = new Headers(kept.headers);
  headers.set('Content-Security-Policy', WORKER_POLICY);
  return new Response(kept.body, { status: kept.status, statusText: kept.statusText, headers });
}

self.addEventListener('fetch', (event) => {
  const { request } = event;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(answer(request));
});
