// The page as one file, opened straight from the disk in each engine: the whole job with no server and no
// network, into the very bytes of the native programs, and nothing asked of anything but the file itself. The
// kinds whose decoders are modules of their own on the site (a WebP from Debian's cwebp, a HEIC from heif-enc)
// are read by the modules the file carries.
import { test, before } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { sample, nativePatch, dejaVuSans, temporaryFolder } from './session.mjs';
import { engines, launch } from './engines.mjs';
import { patchThroughPage, kNativeOptions } from './patch_path.mjs';

const oneFile = process.env.KORVEL_WEB_ONE_FILE;
const files = sample();
const folder = temporaryFolder();
const pictures = [
  { name: path.basename(files.picture), path: files.picture },
  { name: 'photo.webp', make: (out) => ['cwebp', ['-quiet', '-q', '90', files.picture, '-o', out]] },
  { name: 'photo.heic', make: (out) => ['heif-enc', ['-q', '80', files.picture, '-o', out]] },
];
for (const picture of pictures.filter((p) => p.make)) {
  picture.path = path.join(folder, picture.name);
  const [program, args] = picture.make(picture.path);
  execFileSync(program, args, { stdio: 'pipe' });
}
for (const picture of pictures) {
  picture.expected = nativePatch({ elf: files.elf, picture: picture.path, font: dejaVuSans, options: kNativeOptions });
}
before(() => pictures.forEach((picture) => assert.equal(picture.expected.status, 0, picture.name)));

// The file goes anywhere alone, with the licences of the libraries inside it: libheif's and libde265's LGPL
// among them, whose module in it a user may build again.
test('korvel.html carries the licences of the libraries inside it', () => {
  const html = readFileSync(oneFile, 'utf8');
  for (const library of ['libpng', 'libjpeg-turbo', 'freetype', 'libwebp', 'lcms2', 'dav1d', 'libavif', 'libde265', 'libheif'])
    assert.match(html, new RegExp(`^${library}, from Debian's source package `, 'm'), library);
  assert.match(html, /GNU LESSER GENERAL PUBLIC LICENSE/);
});

for (const name of engines) {
  test(`korvel.html from file:// in ${name} patches as the native programs do`, async (t) => {
    const engine = await launch(name);
    try {
      const address = pathToFileURL(oneFile).href;
      for (const picture of pictures) {
        await t.test(picture.name, async () => {
          await engine.open(address);
          const result = await patchThroughPage(engine, { elf: files.elf, picture: picture.path, font: dejaVuSans });
          assert.equal(result.kind, 'done', result.report);
          assert.equal(result.name, 'dms-explorer-standin-patched.elf');
          assert.ok(result.bytes.equals(picture.expected.bytes), 'the ELF differs from the native programs\' result');
        });
      }
      // puppeteer sees every request of the page; WebDriver does not, but the file's policy allows none.
      if (engine.requests) assert.deepEqual(engine.requests.filter((url) => url !== address && !/^(blob|data):/.test(url)), []);
    } finally {
      await engine.close();
    }
  });
}
