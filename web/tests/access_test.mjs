// For everyone: axe-core (WCAG 2.2 AA and best practice) finds nothing in each state of the page, on a desktop
// and at a phone's 390 pixels, where nothing scrolls sideways; and the page hardly shifts while it starts.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import path from 'node:path';
import { Session, sample, temporaryFolder, axeScript, dejaVuSans } from './session.mjs';

const files = sample();
const notes = path.join(temporaryFolder(), 'notes.txt');
writeFileSync(notes, 'Not a file the page reads.\n');

// Each state reached from the one before it.
const states = [
  { name: 'at the start', reach: async () => {} },
  { name: 'with files', reach: (s) => s.drop([files.elf, files.picture, dejaVuSans]) },
  {
    name: 'after Patch',
    reach: async (s) => {
      await s.page.click('#chkntsc');
      await s.redrawnAfter(() => s.patch());
      await s.page.click('#report-details summary').catch(() => {});
    },
  },
  { name: 'in Italian', reach: (s) => s.redrawnAfter(() => s.page.click('#cmdLang')) },
  {
    name: 'with an error shown',
    reach: async (s) => {
      await s.drop([notes]);
      await s.page.click('#txtxdec', { clickCount: 3 });
      await s.page.keyboard.type('-5');
      await s.page.waitForSelector('#txtxdec[aria-invalid="true"]');
    },
  },
];

async function violations(session) {
  const { page } = session;
  if (!(await page.evaluate(() => 'axe' in window))) await page.addScriptTag({ url: `${session.origin}${axeScript}` });
  return page.evaluate(async () => {
    const results = await window.axe.run(document, {
      runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa', 'best-practice'] },
    });
    return results.violations.map((v) => `${v.id}: ${v.nodes.map((node) => node.target.join(' ')).join(', ')}`);
  });
}

// What a screen reader announces for each "Choose..." button.
async function chooseNames(session) {
  const names = [];
  for (const slot of ['elf', 'picture', 'font']) {
    const button = await session.page.$(`#choose-${slot}`);
    names.push((await session.page.accessibility.snapshot({ root: button })).name);
  }
  return names;
}

const sideways = (session) =>
  session.page.evaluate(() => document.documentElement.scrollWidth - document.documentElement.clientWidth);

for (const viewport of [
  { width: 1280, height: 900 },
  { width: 390, height: 844, isMobile: true, hasTouch: true },
]) {
  let session;
  before(async () => {
    session = await Session.open({ viewport });
  });
  after(() => session?.close());

  test(`at ${viewport.width} pixels: no axe violation and nothing sideways in each state`, async () => {
    const shift = await session.page.evaluate(
      () =>
        new Promise((resolve) => {
          new PerformanceObserver((list) =>
            resolve(list.getEntries().reduce((sum, entry) => sum + (entry.hadRecentInput ? 0 : entry.value), 0)),
          ).observe({ type: 'layout-shift', buffered: true });
          setTimeout(() => resolve(0), 500);
        }),
    );
    assert.ok(shift < 0.1, `the start shifts the layout by ${shift}`);
    assert.deepEqual(await chooseNames(session), ['Choose... Unpacked ELF:', 'Choose... Picture:', 'Choose... Font:']);
    for (const state of states) {
      await state.reach(session);
      assert.deepEqual(await violations(session), [], state.name);
      assert.equal(await sideways(session), 0, `${state.name}: the page scrolls sideways`);
    }
  });
}
