// The page kept for use without a network, as one user's browser sees it across visits, in order: the first
// visit keeps every file of the site and leaves the page installable; a start with the network cut serves it all
// from what was kept and patches; a new version put on the server is kept while the page runs and serves the
// next start, which says so.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { appendFileSync, cpSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { Session, sample, nativePatch, dejaVuSans, site, temporaryFolder } from './session.mjs';
import { serve } from '../serve.mjs';
import { siteFiles, writeServiceWorker } from '../pack/keep.mjs';

const files = sample();
let session;
before(async () => {
  session = await Session.open();
});
after(() => session?.close());

// The files the active service worker keeps, by their paths from the site's root.
function keptFiles(page) {
  return page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    const names = await caches.keys();
    const cache = await caches.open(names.find((name) => name.startsWith('korvel-')));
    return (await cache.keys()).map((request) => new URL(request.url).pathname.slice(1)).sort();
  });
}

const pngSide = (file) => {
  const bytes = readFileSync(path.join(site, file));
  return [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
};

test('the first visit keeps every file of the site and the page is installable', async () => {
  assert.deepEqual(await keptFiles(session.page), ['', ...siteFiles(site)]);
  const cdp = await session.page.createCDPSession();
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, []);
  const manifest = JSON.parse(readFileSync(path.join(site, 'manifest.webmanifest'), 'utf8'));
  assert.equal(manifest.display, 'standalone');
  assert.ok(manifest.name && manifest.short_name && manifest.theme_color);
  assert.deepEqual(
    manifest.icons.map((icon) => [icon.sizes, pngSide(icon.src).join('x')]),
    [['192x192', '192x192'], ['512x512', '512x512']],
  );
});

test('with the network cut the page starts after a reload and patches', async () => {
  await session.page.setOfflineMode(true);
  await session.reload();
  await session.drop([files.elf, files.picture, dejaVuSans]);
  const result = await session.patch();
  assert.equal(result.kind, 'done', result.report);
  const expected = nativePatch({ elf: files.elf, picture: files.picture, font: dejaVuSans, options: [] });
  assert.ok(result.bytes.equals(expected.bytes));
  assert.equal(await session.page.$eval('#updated', (note) => note.hidden), true, 'nothing new was said');
  await session.page.setOfflineMode(false);
});

test('a new version is kept while the page runs and serves the next start, which says so', async () => {
  const newer = temporaryFolder();
  cpSync(site, newer, { recursive: true });
  appendFileSync(path.join(newer, 'app.js'), '\ndocument.documentElement.dataset.nextVersion = "1";\n');
  const { version } = writeServiceWorker(newer);
  const { port } = session.server.address();
  await new Promise((resolve) => session.server.close(resolve));
  session.server = await serve(newer, port);

  // This start runs the version it has and keeps the new one, whose files alone are kept then.
  await session.reload();
  await session.page.waitForFunction(
    async (wanted) => JSON.stringify(await caches.keys()) === JSON.stringify([wanted]),
    { timeout: 120000, polling: 100 },
    `korvel-${version}`,
  );
  assert.equal(await session.page.$eval('#updated', (note) => note.hidden), true);
  const nextVersion = () => session.page.evaluate(() => document.documentElement.dataset.nextVersion ?? '');
  assert.equal(await nextVersion(), '');
  // The next start, with the network cut, comes from the new files and says so.
  await session.page.setOfflineMode(true);
  await session.reload();
  await session.page.waitForSelector('#updated:not([hidden])', { timeout: 120000 });
  assert.notEqual(await session.text('#updated'), '');
  assert.equal(await nextVersion(), '1');
  await session.page.setOfflineMode(false);
});
