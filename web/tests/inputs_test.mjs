// Nothing the user gave is lost: a picture that cannot be used never replaces one that can, a drop takes every
// file it knows and names the others, a paste is taken as a drop, and a changed input or option withdraws the
// download of an earlier result.
import { test, beforeEach, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { Session, sample, temporaryFolder, dejaVuSans } from './session.mjs';

const files = sample();
const folder = temporaryFolder();
function made(name, bytes) {
  writeFileSync(path.join(folder, name), bytes);
  return path.join(folder, name);
}
const damaged = made('damaged.png', readFileSync(files.picture).subarray(0, 2000));
const notes = made('notes.txt', 'What to try next.\n');

let session;
beforeEach(async () => {
  session = await Session.open();
});
afterEach(() => session?.close());

const shown = () => session.page.evaluate(() => ({
  elf: document.querySelector('#elf-name').textContent,
  picture: document.querySelector('#picture-name').textContent,
  font: document.querySelector('#font-name').textContent,
}));

// Each way the files arrive, what the page then holds and what it says of the files it left.
const arrivals = [
  {
    name: 'a damaged picture after a good one',
    give: async (s) => {
      await s.drop([files.picture]);
      await s.drop([damaged]);
    },
    holds: { elf: 'no file', picture: 'picture.png', font: 'no file' },
    says: ['The picture "damaged.png" cannot be used and was not taken: ', '"picture.png" stays in use.'],
  },
  {
    name: 'a drop of the ELF, notes and a picture',
    give: (s) => s.drop([files.elf, notes, files.picture]),
    holds: { elf: 'dms-explorer-standin.elf', picture: 'picture.png', font: 'no file' },
    says: ['"notes.txt" is not an unpacked DMS Explorer ELF, nor a picture or font the page reads: it was left out.'],
  },
  {
    name: 'a paste of a picture and a font',
    give: (s) => s.paste([files.picture, dejaVuSans]),
    holds: { elf: 'no file', picture: 'picture.png', font: 'DejaVuSans.ttf' },
    says: [],
  },
];

for (const arrival of arrivals) {
  test(`${arrival.name}: every usable file is taken, every other named`, async () => {
    await arrival.give(session);
    assert.deepEqual(await shown(), arrival.holds);
    const said = await session.text('#taken');
    for (const words of arrival.says) assert.ok(said.includes(words), said);
    if (arrival.says.length === 0) assert.equal(said, '');
  });
}

test('the view stays that of the good picture when a damaged one follows', async () => {
  await session.drop([files.picture]);
  const good = await session.screenPixels();
  await session.drop([damaged]);
  assert.ok((await session.screenPixels()).equals(good));
  assert.equal(await session.text('#note'), '', 'no note blames a file the user never gave');
});

// Each change after a Patch, and the download it must take away.
const changes = [
  { name: 'a tick', act: (s) => s.page.click('#chkdelay') },
  { name: 'an option', act: (s) => s.page.select('#fit', 'contain') },
  {
    name: 'a position',
    act: async (s) => {
      await s.page.click('#txtxhex', { clickCount: 3 });
      await s.page.keyboard.type('8C');
    },
  },
  { name: 'a file', act: (s) => s.drop([dejaVuSans]) },
];

for (const change of changes) {
  test(`${change.name} changed after a Patch withdraws its download`, async () => {
    await session.drop([files.elf, files.picture]);
    await session.page.click('#chkntsc');
    const result = await session.patch();
    assert.equal(result.kind, 'done', result.report);
    assert.equal(await session.page.$$eval('#report a', (links) => links.length), 1);
    await change.act(session);
    await session.page.waitForFunction(() => document.querySelectorAll('#report a').length === 0, { timeout: 10000 });
    assert.equal(await session.text('#report-text'), '', 'nor does its report stay');
  });
}
