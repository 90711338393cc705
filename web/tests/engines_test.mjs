// The main job in the engines beside Chromium, from the site on a server: Firefox ESR and WebKit, the engine of
// every iPhone browser. The patched ELF is byte for byte what the native programs make of the same files.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { sample, nativePatch, dejaVuSans, site } from './session.mjs';
import { serve } from '../serve.mjs';
import { launch } from './engines.mjs';
import { patchThroughPage, kNativeOptions } from './patch_path.mjs';

const files = sample();
const expected = nativePatch({ elf: files.elf, picture: files.picture, font: dejaVuSans, options: kNativeOptions });
let server;
before(async () => {
  assert.equal(expected.status, 0);
  server = await serve(site, 0);
});
after(() => new Promise((resolve) => server.close(resolve)));

for (const name of ['firefox', 'webkit']) {
  test(`the sample patches in ${name} as the native programs do`, async () => {
    const engine = await launch(name);
    try {
      await engine.open(`http://127.0.0.1:${server.address().port}/`);
      const result = await patchThroughPage(engine, { elf: files.elf, picture: files.picture, font: dejaVuSans });
      assert.equal(result.kind, 'done', result.report);
      assert.equal(result.name, 'dms-explorer-standin-patched.elf');
      assert.ok(result.bytes.equals(expected.bytes), 'the ELF differs from the native programs\' result');
    } finally {
      await engine.close();
    }
  });
}
