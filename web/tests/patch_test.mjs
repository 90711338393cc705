// The main job through the page: the bundled sample's ELF, its PNG and DejaVu Sans, dropped at once or given to
// the pickers one by one, patched with every change. The download is byte for byte what the native
// korvel_picture, korvel_font and korvel_0.1 make of the same files; the font converter, a module of its own, is
// fetched only when the font arrives.
import { test, before, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { Session, sample, nativePatch, dejaVuSans } from './session.mjs';

const files = sample();
const expected = nativePatch({
  elf: files.elf,
  picture: files.picture,
  font: dejaVuSans,
  options: ['/N', '/R', '/P', '82,5A'],
});
before(() => assert.equal(expected.status, 0));
// A browser of its own for each way, as a user who comes to the page once: a second download from the same page
// waits for the user's leave to download several files.
let session;
afterEach(() => session?.close());

const ways = [
  { name: 'dropped at once', give: (s) => s.drop([files.elf, files.picture, dejaVuSans]) },
  {
    name: 'given to the pickers',
    give: async (s) => {
      await s.pick('elf', [files.elf]);
      await s.pick('picture', [files.picture]);
      await s.pick('font', [dejaVuSans]);
    },
  },
];

for (const way of ways) {
  test(`the sample ${way.name} patches as the native programs do`, async () => {
    session = await Session.open();
    const fontModule = () => session.requests.filter((url) => url.endsWith('/korvel_font.wasm')).length;
    assert.equal(fontModule(), 0, 'the first visit fetches no font converter');
    await way.give(session);
    assert.equal(fontModule(), 1, 'the font converter is fetched once, for the font');
    assert.equal(await session.page.$eval('#chkbmp', (box) => box.checked), true, 'a picture ticks its change');
    assert.equal(await session.page.$eval('#chkfont', (box) => box.checked), true, 'a font ticks its change');
    await session.page.click('#chkntsc');
    await session.page.click('#chkdelay');
    await session.page.click('#chkposition');
    const result = await session.patch();
    assert.equal(result.kind, 'done', result.report);
    assert.equal(result.name, 'dms-explorer-standin-patched.elf');
    assert.ok(result.bytes.equals(expected.bytes), 'the downloaded ELF differs from the native programs\' result');
    assert.match(result.report, /dms-explorer-standin-patched\.elf/);
  });
}
