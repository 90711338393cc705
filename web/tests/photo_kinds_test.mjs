// The kinds phones and the web give, made by Debian's encoders from the sample's picture: the page fetches the
// decoder module of a kind from its own origin only when a file of that kind arrives, and the download is byte
// for byte what the native programs make of the same files. The first visit fetches no decoder module. The
// site gives the licences of the libraries in its modules, the LGPL's with libheif's.
import { test, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { Session, sample, nativePatch, temporaryFolder, site } from './session.mjs';

const files = sample();
const folder = temporaryFolder();
const kinds = [
  { name: 'photo.webp', module: 'korvel_webp', make: (out) => ['cwebp', ['-quiet', '-q', '90', files.picture, '-o', out]] },
  { name: 'photo.heic', module: 'korvel_heic', make: (out) => ['heif-enc', ['-q', '80', files.picture, '-o', out]] },
  { name: 'photo.avif', module: 'korvel_avif', make: (out) => ['heif-enc', ['-A', '-q', '80', files.picture, '-o', out]] },
];
for (const kind of kinds) {
  kind.path = path.join(folder, kind.name);
  const [program, args] = kind.make(kind.path);
  execFileSync(program, args, { stdio: 'pipe' });
}
const modules = (session) => kinds.filter((kind) => session.requests.some((url) => url.endsWith(`/${kind.module}.wasm`)));

let session;
afterEach(() => session?.close());

for (const kind of kinds) {
  test(`${kind.name} is patched as the native programs do, through its module alone`, async () => {
    session = await Session.open();
    assert.deepEqual(modules(session), [], 'the first visit fetches no decoder module');
    await session.drop([files.elf, kind.path]);
    assert.equal(await session.page.$eval('#chkbmp', (box) => box.checked), true, 'the picture ticks its change');
    const result = await session.patch();
    assert.equal(result.kind, 'done', result.report);
    const expected = nativePatch({ elf: files.elf, picture: kind.path, options: [] });
    assert.equal(expected.status, 0);
    assert.ok(result.bytes.equals(expected.bytes), 'the downloaded ELF differs from the native programs\' result');
    assert.deepEqual(modules(session).map((k) => k.module), [kind.module]);
    assert.deepEqual(session.foreignRequests(), []);
  });
}

test('the site gives every library\'s licence', () => {
  const text = readFileSync(path.join(site, 'LIBRARIES.txt'), 'utf8');
  for (const library of ['zlib', 'libpng', 'libjpeg-turbo', 'giflib', 'freetype', 'libwebp', 'lcms2', 'dav1d', 'libavif',
    'libde265', 'libheif']) {
    assert.match(text, new RegExp(`^${library}, from Debian's source package `, 'm'), library);
  }
  assert.match(text, /^ *GNU LESSER GENERAL PUBLIC LICENSE\r$/m);
});

