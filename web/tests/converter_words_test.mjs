// What korvel_picture says of a picture, the page says, in the language shown: the damage it read past in a
// JPEG with stray bytes before its tables, the damage that stops it in a JPEG cut in half. And what the ELF
// holds, in Italian on the Italian page.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import path from 'node:path';
import { Session, sample, temporaryFolder } from './session.mjs';

const folder = temporaryFolder();
const files = sample();

let session;
let stray;
let cut;
before(async () => {
  session = await Session.open();
  // A JPEG as the browser encodes it; its first segment after the start marker is its JFIF header.
  const jpeg = Buffer.from(
    await session.page.evaluate(async () => {
      const canvas = new OffscreenCanvas(64, 48);
      const context = canvas.getContext('2d');
      context.fillStyle = '#3060c0';
      context.fillRect(0, 0, 64, 48);
      context.fillStyle = '#e0c020';
      context.fillRect(0, 0, 32, 24);
      const blob = await canvas.convertToBlob({ type: 'image/jpeg', quality: 0.9 });
      return [...new Uint8Array(await blob.arrayBuffer())];
    }),
  );
  const afterFirstSegment = 4 + jpeg.readUInt16BE(4);
  stray = path.join(folder, 'holiday-stray.jpg');
  writeFileSync(stray, Buffer.concat([jpeg.subarray(0, afterFirstSegment), Buffer.from([0, 0]), jpeg.subarray(afterFirstSegment)]));
  cut = path.join(folder, 'holiday-cut.jpg');
  writeFileSync(cut, jpeg.subarray(0, jpeg.length / 2));
});
after(() => session?.close());

// The page keeps the language chosen across a reload: each test starts from the one it asks for.
async function toLanguage(language) {
  if ((await session.page.$eval('html', (html) => html.lang)) !== language) {
    await session.redrawnAfter(() => session.page.click('#cmdLang'));
  }
}

test('a JPEG read past its damage is shown with the converter\'s warning, in the view and in the report', async () => {
  await session.reload();
  await toLanguage('en');
  await session.pick('elf', [files.elf]);
  await session.pick('picture', [stray]);
  const warning = /holiday-stray\.jpg: Corrupt JPEG data: 2 extraneous bytes before marker 0x[0-9a-f]{2}/;
  const note = await session.text('#note');
  assert.ok(note.includes('What korvel_picture noted:'), note);
  assert.match(note, warning);
  const patched = await session.patch();
  assert.ok(patched.bytes, patched.report);
  assert.match(patched.report, warning);
  // The notes are of the picture given: the source's view shows them again.
  await session.redrawnAfter(() => session.page.click('#show-patched'));
  await toLanguage('it');
  assert.match(await session.text('#note'), /holiday-stray\.jpg: Dati JPEG corrotti: 2 byte estranei prima del marcatore/);
});

test('a JPEG cut in half is told as damaged, in both languages, and not taken', async () => {
  await session.reload();
  await toLanguage('en');
  await session.pick('elf', [files.elf]);
  await session.pick('picture', [cut]);
  const english = 'holiday-cut.jpg is a damaged or incomplete JPEG (the picture\'s data ends early)';
  const said = await session.text('#taken');
  assert.ok(said.includes(`The picture "holiday-cut.jpg" cannot be used and was not taken: ${english}`), said);
  assert.ok(!said.includes('korvel_0.1 takes a BMP of 512x480'), said);
  assert.equal(await session.text('#picture-name'), 'no file');
  await toLanguage('it');
  const italian = 'holiday-cut.jpg è un JPEG danneggiato o incompleto (i dati dell\'immagine finiscono prima del previsto)';
  assert.ok((await session.text('#taken')).includes(italian), await session.text('#taken'));
});

test('what the ELF holds is told in the language shown', async () => {
  await session.reload();
  await toLanguage('en');
  await session.pick('elf', [files.elf]);
  assert.match(await session.text('#elf-report'), /^Forced NTSC: {3}o/);
  await toLanguage('it');
  assert.equal(await session.text('#elf-holds'), 'Cosa contiene l\'ELF');
  const report = await session.text('#elf-report');
  const lines = [/^NTSC forzato: {2}(sì|no) \(0x[0-9A-F]{2} a 0x09B88\)$/m, /^Schermo X: {5}0x/m, /^Schermo Y: {5}0x/m,
    /^Attesa: {8}(non )?rimossa \(0x025D0 (non )?zero, /m, /^Texture font: {2}(identiche|diverse)/m, /^Larghezze: {5}/m];
  for (const line of lines)
    assert.match(report, line);
  assert.ok(!/Forced|Screen|Launch|identical|disagree/.test(report), report);
});
