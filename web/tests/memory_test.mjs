// The page's module has at most 512 MB of memory. A progressive JPEG is the one picture whose decoding holds
// memory in proportion to its size (its coefficients, whole); the largest one the page takes, a 4:4:4 picture of
// 249 MiB of coefficients, converts in it, and one beyond the limit is refused as too large, not as damaged or
// short of memory.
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

let session;
before(async () => {
  session = await Session.open();
});
after(() => session?.close());

const cases = [
  { side: 6600, refusal: null },
  { side: 6704, refusal: 'is too large: a progressive JPEG of 6704x6704 pixels needs 258 MiB to be decoded (at most 256 MiB)' },
];

for (const c of cases) {
  test(`a progressive JPEG of ${c.side}x${c.side} pixels ${c.refusal ? 'is refused as too large' : 'converts'}`, async () => {
    await session.reload();
    await session.drop([progressiveJpeg(c.side)]);
    // A picture that cannot be used is not taken, and said so where the page tells of the files given.
    const said = `${await session.text('#taken')}\n${await session.text('#note')}`;
    if (c.refusal) assert.ok(said.includes(c.refusal), said);
    else assert.doesNotMatch(said, /could not be converted|cannot be used|too large|memory/, said);
  });
}
