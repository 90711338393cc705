// The page as one file, opened straight from the disk in each engine: the whole job with no server and no
// network, into the very bytes of the native programs, and nothing asked of anything but the file itself.
import { test, before } from 'node:test';
import assert from 'node:assert/strict';
import { pathToFileURL } from 'node:url';
import { sample, nativePatch, dejaVuSans } from './session.mjs';
import { engines, launch } from './engines.mjs';
import { patchThroughPage, kNativeOptions } from './patch_path.mjs';

const oneFile = process.env.KORVEL_WEB_ONE_FILE;
const files = sample();
const expected = nativePatch({ elf: files.elf, picture: files.picture, font: dejaVuSans, options: kNativeOptions });
before(() => assert.equal(expected.status, 0));

for (const name of engines) {
  test(`korvel.html from file:// in ${name} patches as the native programs do`, async () => {
    const engine = await launch(name);
    try {
      const address = pathToFileURL(oneFile).href;
      await engine.open(address);
      const result = await patchThroughPage(engine, { elf: files.elf, picture: files.picture, font: dejaVuSans });
      assert.equal(result.kind, 'done', result.report);
      assert.equal(result.name, 'dms-explorer-standin-patched.elf');
      assert.ok(result.bytes.equals(expected.bytes), 'the ELF differs from the native programs\' result');
      // puppeteer sees every request of the page; WebDriver does not, but the file's policy allows none.
      if (engine.requests) assert.deepEqual(engine.requests.filter((url) => url !== address && !/^(blob|data):/.test(url)), []);
    } finally {
      await engine.close();
    }
  });
}
