// The TV on the page follows every input and option, and shows exactly what korvel_preview draws from the
// files the native converters make of the same inputs.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import path from 'node:path';
import { Session, temporaryFolder, runNative, dejaVuSans } from './session.mjs';

// A picture far from 4:3, so that every fit gives another screen: drawn by the browser, saved as PNG.
async function widePicture(session) {
  const base64 = await session.page.evaluate(async () => {
    const canvas = new OffscreenCanvas(800, 300);
    const context = canvas.getContext('2d');
    const gradient = context.createLinearGradient(0, 0, 800, 300);
    gradient.addColorStop(0, '#1b3f8f');
    gradient.addColorStop(1, '#f2c14e');
    context.fillStyle = gradient;
    context.fillRect(0, 0, 800, 300);
    context.fillStyle = '#d7263d';
    context.beginPath();
    context.arc(120, 150, 90, 0, 2 * Math.PI);
    context.fill();
    const bytes = new Uint8Array(await (await canvas.convertToBlob({ type: 'image/png' })).arrayBuffer());
    return btoa(Array.from(bytes, (byte) => String.fromCharCode(byte)).join(''));
  });
  const file = path.join(temporaryFolder(), 'wide.png');
  writeFileSync(file, Buffer.from(base64, 'base64'));
  return file;
}

const files = {};

// The native screen.png for a picture converted with these korvel_picture options, and the font if given.
function nativeScreen({ pictureOptions, font }) {
  const folder = temporaryFolder();
  const args = [];
  if (pictureOptions) {
    runNative('korvel_picture', [...pictureOptions, files.picture, path.join(folder, 'picture.bmp')]);
    args.push('--background', path.join(folder, 'picture.bmp'));
  }
  if (font) {
    runNative('korvel_font', [font, path.join(folder, 'font.bmp')]);
    args.push('--font', path.join(folder, 'font.bmp'));
  }
  assert.equal(runNative('korvel_preview', [...args, path.join(folder, 'view')]), 0);
  return path.join(folder, 'view', 'screen.png');
}

// Each step changes one input or option; the view must change with it and match the native one.
const steps = [
  { name: 'the picture dropped', act: (s) => s.drop([files.picture]), native: { pictureOptions: [] } },
  { name: 'the font dropped', act: (s) => s.drop([dejaVuSans]), native: { pictureOptions: [], font: dejaVuSans } },
  {
    name: 'the fit set to contain',
    act: (s) => s.page.select('#fit', 'contain'),
    native: { pictureOptions: ['--fit', 'contain'], font: dejaVuSans },
  },
  {
    name: 'dithering turned off',
    act: (s) => s.page.click('#dither'),
    native: { pictureOptions: ['--fit', 'contain', '--no-dither'], font: dejaVuSans },
  },
];

let session;
before(async () => {
  session = await Session.open();
  files.picture = await widePicture(session);
});
after(() => session?.close());

test('the view follows each change and matches korvel_preview', async () => {
  let previous = await session.screenPixels();
  for (const step of steps) {
    await session.redrawnAfter(() => step.act(session));
    const shown = await session.screenPixels();
    assert.ok(!shown.equals(previous), `${step.name}: the view did not change`);
    const expected = await session.pngPixels(nativeScreen(step.native));
    assert.ok(shown.equals(expected), `${step.name}: the view differs from korvel_preview's screen.png`);
    previous = shown;
  }
});
