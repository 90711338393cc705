// The screen position on the page, by keyboard: typed, set from the NTSC default and moved on its slider, the
// boxes and slider kept in step as the window keeps them, and the bytes patched those the tool writes for /P.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { Session, sample, nativePatch } from './session.mjs';

const files = sample();
let session;
before(async () => {
  session = await Session.open();
});
after(() => session?.close());

// What the three controls of an axis show.
const readAxis = (axis) => ({
  decimal: document.querySelector(`#txt${axis}dec`).value,
  hex: document.querySelector(`#txt${axis}hex`).textContent,
  slider: document.querySelector(`#sld${axis.toUpperCase()}`).value,
});

// Waits until the axis shows the values (each answer of the worker arrives on its own time), then compares.
async function expectAxis(name, expected, message) {
  const shown = `JSON.stringify((${readAxis})('${name}'))`;
  await session.page.waitForFunction(`${shown} === '${JSON.stringify(expected)}'`, { timeout: 10000 }).catch(() => {});
  assert.deepEqual(await session.page.evaluate(readAxis, name), expected, message);
}

test('typed, default and slider positions stay in step and are patched', async () => {
  const { page } = session;
  await expectAxis('x', { decimal: '130', hex: '82', slider: '130' }, 'the page starts at PAL');
  await expectAxis('y', { decimal: '90', hex: '5A', slider: '90' });

  await page.click('#txtxdec', { clickCount: 3 });
  await page.keyboard.type('300');
  await expectAxis('x', { decimal: '255', hex: 'FF', slider: '255' }, 'above 255 becomes 255');

  await page.focus('#cmdNTSC');
  await page.keyboard.press('Enter');
  await expectAxis('x', { decimal: '130', hex: '82', slider: '130' });
  await expectAxis('y', { decimal: '45', hex: '2D', slider: '45' });

  await page.focus('#sldY');
  await page.keyboard.press('ArrowRight');
  await expectAxis('y', { decimal: '46', hex: '2E', slider: '46' });

  await session.drop([files.elf]);
  await page.focus('#chkposition');
  await page.keyboard.press('Space');
  const result = await session.patch();
  assert.equal(result.kind, 'done', result.report);
  const expected = nativePatch({ elf: files.elf, options: ['/P', '82,2E'] });
  assert.ok(result.bytes.equals(expected.bytes));
});
