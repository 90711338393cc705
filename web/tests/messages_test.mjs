// What the page says of files it cannot use, in English and in Italian: a file that is not DMS Explorer, a
// damaged picture and a file that is no font.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { Session, sample, temporaryFolder } from './session.mjs';

const folder = temporaryFolder();
const files = sample();
function made(name, bytes) {
  writeFileSync(path.join(folder, name), bytes);
  return path.join(folder, name);
}

// The file, where the page answers (#report for a refused file, #note under the view) and what it says.
const cases = [
  {
    name: 'an ELF that is not DMS Explorer',
    file: made('OTHER.ELF', Buffer.alloc(572256, 0x7f)),
    where: '#report',
    english: '"OTHER.ELF" is not an unpacked DMS Explorer ELF, a picture or a font: nothing was changed.',
    italian: '"OTHER.ELF" non è un ELF non compresso di DMS Explorer, un\'immagine o un font: non è cambiato nulla.',
  },
  {
    name: 'a damaged picture',
    file: made('broken.png', readFileSync(files.picture).subarray(0, 2000)),
    where: '#note',
    english: 'The picture "broken.png" could not be converted: broken.png',
    italian: 'Non è stato possibile convertire l\'immagine "broken.png": broken.png',
  },
  {
    name: 'a file that is no font',
    file: made('notes.ttf', 'These are notes, not a font.\n'),
    where: '#report',
    english: '"notes.ttf" is not an unpacked DMS Explorer ELF, a picture or a font: nothing was changed.',
    italian: '"notes.ttf" non è un ELF non compresso di DMS Explorer, un\'immagine o un font: non è cambiato nulla.',
  },
];

let session;
before(async () => {
  session = await Session.open();
});
after(() => session?.close());

for (const c of cases) {
  test(`${c.name} is told of in both languages`, async () => {
    await session.reload();
    await session.pick('elf', [c.file]);
    assert.ok((await session.text(c.where)).includes(c.english), await session.text(c.where));
    await session.redrawnAfter(() => session.page.click('#cmdLang'));
    if (c.where === '#report') await session.pick('elf', [c.file]);
    assert.ok((await session.text(c.where)).includes(c.italian), await session.text(c.where));
  });
}

test('a patch without an ELF asks for one, in the language shown', async () => {
  await session.reload();
  await session.page.click('#chkntsc');
  const english = await session.patch();
  assert.equal(english.kind, 'stop');
  assert.match(english.report, /Fill in the unpacked ELF of DMS Explorer/);
  await session.redrawnAfter(() => session.page.click('#cmdLang'));
  const italian = await session.patch();
  assert.match(italian.report, /Indica l'ELF non compresso del DMS Explorer/);
});
