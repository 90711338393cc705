// What the page says, in English and in Italian, and says again when the language changes: of files it does not
// take (a file that is not DMS Explorer, a damaged picture, a file that is no font, a BMP font without its width
// file, a font whose converter could not be fetched) and of a Patch it does not start.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { Session, sample, temporaryFolder, runNative, dejaVuSans } from './session.mjs';

const folder = temporaryFolder();
const files = sample();
function made(name, bytes) {
  writeFileSync(path.join(folder, name), bytes);
  return path.join(folder, name);
}
// A BMP font of the tool's kind, made by the native converter; its width file stays behind.
const bmpFont = path.join(temporaryFolder(), 'LETTERS.BMP');
runNative('korvel_font', ['/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf', bmpFont]);

const givenFiles = [
  {
    name: 'an ELF that is not DMS Explorer',
    file: made('OTHER.ELF', Buffer.alloc(572256, 0x7f)),
    english: '"OTHER.ELF" is not an unpacked DMS Explorer ELF, nor a picture or font the page reads: it was left out.',
    italian: '"OTHER.ELF" non è un ELF non compresso di DMS Explorer, un\'immagine o un font che la pagina legge: è stato lasciato fuori.',
  },
  {
    name: 'a damaged picture',
    file: made('broken.png', readFileSync(files.picture).subarray(0, 2000)),
    english: 'The picture "broken.png" cannot be used and was not taken: ',
    italian: 'L\'immagine "broken.png" non si può usare e non è stata presa: ',
  },
  {
    name: 'a file that is no font',
    file: made('notes.ttf', 'These are notes, not a font.\n'),
    english: '"notes.ttf" is not an unpacked DMS Explorer ELF, nor a picture or font the page reads: it was left out.',
    italian: '"notes.ttf" non è un ELF non compresso di DMS Explorer, un\'immagine o un font che la pagina legge: è stato lasciato fuori.',
  },
  {
    name: 'a BMP font without its width file',
    file: bmpFont,
    english: 'The BMP font "LETTERS.BMP" needs its width file "LETTERS.dat": choose or drop the two files together.',
    italian: 'Il font BMP "LETTERS.BMP" ha bisogno del suo file delle larghezze "LETTERS.dat": scegli o trascina i due file insieme.',
  },
];

let session;
before(async () => {
  session = await Session.open({ languages: ['en-GB'] });
});
after(() => session?.close());

async function toLanguage(language) {
  if ((await session.page.$eval('html', (html) => html.lang)) !== language) {
    await session.redrawnAfter(() => session.page.click('#cmdLang'));
  }
}

for (const c of givenFiles) {
  test(`${c.name} is told of at once, in both languages`, async () => {
    await toLanguage('en');
    await session.pick('font', [c.file]);
    assert.ok((await session.text('#taken')).includes(c.english), await session.text('#taken'));
    await toLanguage('it');
    assert.ok((await session.text('#taken')).includes(c.italian), await session.text('#taken'));
    assert.equal(await session.text('#font-name'), 'nessun file', 'nothing was taken');
  });
}

test('a font whose converter could not be fetched is named with what to do, in both languages, and not taken', async () => {
  const offline = await Session.open({ languages: ['en-GB'], served: { '/korvel_font.js': '/nonexistent/korvel_font.js' } });
  try {
    await offline.pick('font', [dejaVuSans]);
    const english = 'The font "DejaVuSans.ttf" cannot be used and was not taken: DejaVuSans.ttf cannot be converted: ' +
      'the page could not fetch its font converter; load the page again while online';
    assert.ok((await offline.text('#taken')).includes(english), await offline.text('#taken'));
    await offline.redrawnAfter(() => offline.page.click('#cmdLang'));
    const italian = 'DejaVuSans.ttf non può essere convertito: la pagina non ha potuto scaricare il suo convertitore di ' +
      'font; ricarica la pagina quando sei in linea';
    assert.ok((await offline.text('#taken')).includes(italian), await offline.text('#taken'));
    assert.equal(await offline.text('#font-name'), 'nessun file', 'nothing was taken');
  } finally {
    await offline.close();
  }
});

// What is ticked and given, and what the page says instead of starting the tool.
const refusals = [
  {
    name: 'nothing ticked',
    act: async () => {},
    english: 'Nothing to patch: tick at least one change, then press Patch.',
    italian: 'Niente da patchare: spunta almeno una modifica, poi premi Patch.',
  },
  {
    name: 'no ELF',
    act: () => session.page.click('#chkntsc'),
    english: 'Fill in the unpacked ELF of DMS Explorer',
    italian: 'Indica l\'ELF non compresso del DMS Explorer',
  },
  {
    name: 'a picture change without a picture',
    act: () => session.page.click('#chkbmp'),
    english: 'Choose a picture for "Change image in DMS Explorer", or untick it.',
    italian: 'Scegli un\'immagine per "Cambia l\'immagine nel DMS Explorer", o togli la spunta.',
  },
  {
    name: 'a font change without a font',
    act: async () => {
      await session.page.click('#chkbmp');
      await session.page.click('#chkfont');
    },
    english: 'Choose a font for "Change font in DMS Explorer", or untick it.',
    italian: 'Scegli un font per "Cambia il font nel DMS Explorer", o togli la spunta.',
  },
];

test('a Patch that cannot start says why in a sentence of the page, said again in the other language', async () => {
  await session.reload();
  await toLanguage('en');
  for (const c of refusals) {
    await c.act();
    const english = await session.patch();
    assert.equal(english.kind, 'stop', c.name);
    assert.ok(english.report.includes(c.english), `${c.name}: ${english.report}`);
    assert.doesNotMatch(english.report, /Usage|\/[NRPIF]\b|select a/, `${c.name}: no usage text or option names`);
    await toLanguage('it');
    assert.ok((await session.text('#report')).includes(c.italian), `${c.name}: ${await session.text('#report')}`);
    await toLanguage('en');
  }
});

test('a font too large says the largest size that fits as the size box takes it, the converter\'s line apart', async () => {
  await session.reload();
  await toLanguage('en');
  await session.drop([files.elf, '/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf']);
  await session.redrawnAfter(async () => {
    await session.page.$eval('#size', (size) => {
      size.value = '40';
      size.dispatchEvent(new Event('change', { bubbles: true }));
    });
  });
  const english =
    'The font "DejaVuSans.ttf" does not fit the letters\' cells at size 40: the largest size that fits is 12. Set the font size to 12 or less.';
  assert.equal(await session.text('#note'), english);
  assert.match(await session.text('#note-lines'), /--size 12/, 'the converter\'s own line, under "details"');
  const patched = await session.patch();
  assert.equal(patched.kind, 'stop');
  assert.equal(await session.text('#report-text'), english);
  await toLanguage('it');
  const italian =
    'Il font "DejaVuSans.ttf" non entra nelle caselle delle lettere alla dimensione 40: la più grande che entra è 12. Imposta la dimensione del font a 12 o meno.';
  assert.equal(await session.text('#note'), italian);
  assert.equal(await session.text('#report-text'), italian);
});
