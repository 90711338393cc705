// A page started from an iPhone's home screen saves no download: there the patched ELF is offered through the
// share sheet as well, the same bytes; elsewhere no share button is shown.
import { test, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { Session, sample, dejaVuSans } from './session.mjs';

const files = sample();
// A browser of its own for each case: a second download from the same page waits for the user's leave.
let session;
afterEach(() => session?.close());

// iOS in standalone mode as the page sees it: navigator.standalone, and a share sheet that takes files (here one
// that keeps what it was given).
function actAsAnInstalledIPhonePage() {
  Object.defineProperty(Navigator.prototype, 'standalone', { get: () => true });
  navigator.canShare = (data) => Array.isArray(data?.files);
  navigator.share = async (data) => {
    const [file] = data.files;
    window.shared = { name: file.name, bytes: [...new Uint8Array(await file.arrayBuffer())] };
  };
}

const cases = [
  { name: 'on an installed iPhone page the ELF is also offered to the share sheet', standalone: true },
  { name: 'elsewhere the download alone is offered', standalone: false },
];

for (const c of cases) {
  test(c.name, async () => {
    session = await Session.open();
    if (c.standalone) {
      await session.page.evaluateOnNewDocument(actAsAnInstalledIPhonePage);
      await session.reload();
    }
    await session.drop([files.elf, files.picture, dejaVuSans]);
    const result = await session.patch();
    assert.equal(result.kind, 'done', result.report);
    const button = await session.page.$('#share');
    assert.equal(Boolean(button), c.standalone);
    if (!c.standalone) return;
    assert.equal(await session.text('#share'), 'Share');
    await button.click();
    await session.page.waitForFunction(() => window.shared, { timeout: 120000 });
    const shared = await session.page.evaluate(() => window.shared);
    assert.equal(shared.name, result.name);
    assert.ok(Buffer.from(shared.bytes).equals(result.bytes), 'the shared file differs from the download');
  });
}
