// Nothing leaves the machine: the page asks only its own origin for anything, and once loaded and kept it does
// the whole job with the network cut, the modules it fetches only when a file needs them included.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { Session, sample, nativePatch, dejaVuSans } from './session.mjs';

const files = sample();
let session;
before(async () => {
  session = await Session.open({ viewport: { width: 390, height: 844 } });
});
after(() => session?.close());

test('the page works offline once loaded and asks nothing of other origins', async () => {
  assert.ok(session.requests.some((url) => url.endsWith('/korvel_web.wasm')), 'the worker\'s requests are seen');
  assert.deepEqual(session.foreignRequests(), []);
  await session.page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller) {
      await new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true }));
    }
  });
  await session.page.setOfflineMode(true);
  await session.drop([files.elf, files.picture, dejaVuSans]);
  const result = await session.patch();
  assert.equal(result.kind, 'done', result.report);
  const expected = nativePatch({ elf: files.elf, picture: files.picture, font: dejaVuSans, options: [] });
  assert.ok(result.bytes.equals(expected.bytes));
  assert.deepEqual(session.foreignRequests(), []);
});
