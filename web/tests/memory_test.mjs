// The page's module has at most 512 MB of memory. A picture is read as it is decoded, by rows: a BMP larger than
// that memory converts in it. A progressive JPEG is the one picture whose decoding holds memory in proportion
// to its size (its coefficients, whole); the largest one the page takes, a 4:4:4 picture of 249 MiB of
// coefficients (313 MiB with the decoder's working memory), converts, and one beyond the page's 320 MiB is
// refused as too large, not as damaged or short of memory.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { openSync, writeSync, closeSync } from 'node:fs';
import path from 'node:path';
import { Session, temporaryFolder } from './session.mjs';

const folder = temporaryFolder();

// A progressive JPEG of side x side pixels without chroma subsampling, encoded by libjpeg-turbo's cjpeg from a
// pattern written row by row.
function progressiveJpeg(side) {
  const ppm = path.join(folder, `${side}.ppm`);
  const fd = openSync(ppm, 'w');
  writeSync(fd, `P6\n${side} ${side}\n255\n`);
  const row = Buffer.alloc(side * 3);
  for (let y = 0; y < side; y++) {
    for (let x = 0; x < side; x++) row.set([(x * 255) / side, (y * 255) / side, (x ^ y) & 255], x * 3);
    writeSync(fd, row);
  }
  closeSync(fd);
  const jpeg = path.join(folder, `photo-${side}.jpg`);
  execFileSync('cjpeg', ['-progressive', '-sample', '1x1', '-quality', '90', '-outfile', jpeg, ppm]);
  return jpeg;
}

// An uncompressed 24-bit BMP of side x side pixels, written row by row.
function largeBmp(side) {
  const file = path.join(folder, `photo-${side}.bmp`);
  const rowBytes = Math.ceil((side * 3) / 4) * 4;
  const header = Buffer.alloc(54);
  header.write('BM', 0);
  header.writeUInt32LE(54 + rowBytes * side, 2);
  header.writeUInt32LE(54, 10);
  header.writeUInt32LE(40, 14);
  header.writeInt32LE(side, 18);
  header.writeInt32LE(side, 22);
  header.writeUInt16LE(1, 26);
  header.writeUInt16LE(24, 28);
  header.writeUInt32LE(rowBytes * side, 34);
  const fd = openSync(file, 'w');
  writeSync(fd, header);
  const row = Buffer.alloc(rowBytes);
  for (let y = 0; y < side; y++) {
    for (let i = 0; i < rowBytes; i++) row[i] = (i + y) & 255;
    writeSync(fd, row);
  }
  closeSync(fd);
  return file;
}

let session;
before(async () => {
  session = await Session.open();
});
after(() => session?.close());

const cases = [
  { name: 'a BMP of 14000x14000 pixels, 588 MB', make: () => largeBmp(14000), refusal: null },
  { name: 'a progressive JPEG of 6600x6600 pixels', make: () => progressiveJpeg(6600), refusal: null },
  {
    name: 'a progressive JPEG of 6704x6704 pixels',
    make: () => progressiveJpeg(6704),
    refusal: 'is too large to convert: a 6704x6704 JPEG needs 322 MiB to decode (at most 320 MiB)',
  },
];

for (const c of cases) {
  test(`${c.name} ${c.refusal ? 'is refused as too large' : 'converts'}`, async () => {
    await session.reload();
    // Given to the picker as a file, as a user does: a drop made inside the page would copy it through the test.
    await session.pick('picture', [c.make()]);
    // What the page says of the files it was given, and of the view.
    const said = await session.page.$$eval('#taken, #note', (parts) => parts.map((part) => part.textContent).join('\n'));
    if (c.refusal) assert.ok(said.includes(c.refusal), said);
    else assert.doesNotMatch(said, /could not be converted|cannot be used|too large|memory/, said);
  });
}
