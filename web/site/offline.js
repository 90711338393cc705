// Keeps the page for use without a network: registers the service worker that holds this version's files. A
// newer version on the server is kept while the page runs; the next start comes from it and says so in the
// element "updated", whose words are the page's own.
const kVersionKey = 'korvel-version';

function askVersion(worker) {
  return new Promise((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = (event) => resolve(event.data);
    worker.postMessage('version', [channel.port2]);
  });
}

// The version that serves the page, against the one that served it last: a change is told once.
async function tellIfUpdated(controller) {
  const version = await askVersion(controller);
  const before = localStorage.getItem(kVersionKey);
  localStorage.setItem(kVersionKey, version);
  if (before && before !== version) document.getElementById('updated').hidden = false;
}

// On a first visit over a slow network, the files the service worker keeps would share the line with the module
// the page is waiting for: it is registered once the page is ready.
function ready() {
  return new Promise((resolve) => {
    if (document.body.dataset.ready === 'true') return resolve();
    const observer = new MutationObserver(() => {
      if (document.body.dataset.ready !== 'true') return;
      observer.disconnect();
      resolve();
    });
    observer.observe(document.body, { attributes: true, attributeFilter: ['data-ready'] });
  });
}

async function keep() {
  // A page opened from the disk has no service worker: it is kept as the file it is.
  if (!('serviceWorker' in navigator) || location.protocol === 'file:') return;
  await ready();
  await navigator.serviceWorker.register('service_worker.js');
  const controller = navigator.serviceWorker.controller;
  if (controller) await tellIfUpdated(controller);
}

keep().catch((error) => console.warn(`the page is not kept for offline use: ${error.message}`));
