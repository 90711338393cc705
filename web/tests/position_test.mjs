// The screen position on the page, as users write it: typed into either box, set from the NTSC default and moved
// on its slider, the boxes and slider kept in step; a text that is no position is marked with its reason and
// never patched, the last good value staying in force. The bytes patched are those the tool writes for /P.
import { test, beforeEach, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { Session, sample, nativePatch } from './session.mjs';

const files = sample();
// A browser of its own for each test, since a second download from the same page waits for the user's leave.
let session;
beforeEach(async () => {
  session = await Session.open();
});
afterEach(() => session?.close());

// What the controls of an axis show, and whether the box typed into is marked, with the reason beside it.
const readAxis = (axis, box) => ({
  decimal: document.querySelector(`#txt${axis}dec`).value,
  hex: document.querySelector(`#txt${axis}hex`).value,
  slider: document.querySelector(`#sld${axis.toUpperCase()}`).value,
  invalid: document.querySelector(`#txt${axis}${box}`).getAttribute('aria-invalid') === 'true',
  reason: document.querySelector(`#txt${axis}${box}-reason`).textContent,
});

// Waits until the axis shows the values (each answer of the worker arrives on its own time), then compares.
async function expectAxis(axis, box, expected, message) {
  const shown = `JSON.stringify((${readAxis})('${axis}', '${box}'))`;
  await session.page.waitForFunction(`${shown} === '${JSON.stringify(expected)}'`, { timeout: 10000 }).catch(() => {});
  assert.deepEqual(await session.page.evaluate(readAxis, axis, box), expected, message);
}

// The box's whole text replaced at once, as a paste into it does; typed key by key, each text on the way counts.
async function type(selector, text) {
  await session.page.$eval(
    selector,
    (box, typed) => {
      box.value = typed;
      box.dispatchEvent(new Event('input', { bubbles: true }));
    },
    text,
  );
}

const good = (decimal, hex) => ({ decimal, hex, slider: String(Number.parseInt(hex, 16)), invalid: false, reason: '' });
// A box marked with its reason; the slider still at the last good value.
const marked = (shown, reason, slider = shown.slider) => ({ ...shown, slider, invalid: true, reason });
const kBelowZero = 'Below 0: the position goes from 0 to 255.';
const kAbove255 = 'Above 255: the position goes from 0 to 255.';
const kNotNumber = 'Not a number: type one from 0 to 255.';
const kNotHex = 'Type two hexadecimal digits, 00 to FF.';

// Typed one after the other into X; each bad text leaves the last good value (first the PAL default's 130).
const typing = [
  { box: 'hex', typed: '8C', shows: good('140', '8C') },
  { box: 'dec', typed: ' 45', shows: good(' 45', '2D') },
  { box: 'hex', typed: '5a', shows: good('90', '5a') },
  { box: 'dec', typed: '-5', shows: marked(good('-5', '5a'), kBelowZero) },
  { box: 'dec', typed: '300', shows: marked(good('300', '5a'), kAbove255) },
  { box: 'dec', typed: '12,5', shows: marked(good('12,5', '5a'), kNotNumber) },
  { box: 'dec', typed: '8C', shows: marked(good('8C', '5a'), kNotNumber) },
  { box: 'hex', typed: '8', shows: marked(good('8C', '8'), kNotHex, '90') },
  { box: 'hex', typed: 'G0', shows: marked(good('8C', 'G0'), kNotHex, '90') },
];

test('typed positions are taken as users write them, and a text that is none is marked and not patched', async () => {
  await expectAxis('x', 'dec', good('130', '82'), 'the page starts at PAL');
  await expectAxis('y', 'dec', good('90', '5A'));
  for (const step of typing) {
    await type(`#txtx${step.box}`, step.typed);
    await expectAxis('x', step.box, step.shows, `"${step.typed}" in the ${step.box} box`);
  }
  await session.drop([files.elf]);
  await session.page.click('#chkposition');
  const result = await session.patch();
  assert.equal(result.kind, 'done', result.report);
  const expected = nativePatch({ elf: files.elf, options: ['/P', '5A,5A'] });
  assert.ok(result.bytes.equals(expected.bytes), 'the last good X is patched');
});

test('the NTSC default and the slider keep the boxes in step and mend a marked box', async () => {
  const { page } = session;
  await session.drop([files.elf]);
  await page.click('#chkposition');
  await type('#txtxdec', 'abc');
  await page.focus('#cmdNTSC');
  await page.keyboard.press('Enter');
  await expectAxis('x', 'dec', good('130', '82'));
  await expectAxis('y', 'dec', good('45', '2D'));

  await page.focus('#sldY');
  await page.keyboard.press('ArrowRight');
  await expectAxis('y', 'dec', good('46', '2E'));

  const result = await session.patch();
  assert.equal(result.kind, 'done', result.report);
  assert.ok(result.bytes.equals(nativePatch({ elf: files.elf, options: ['/P', '82,2E'] }).bytes));
});
