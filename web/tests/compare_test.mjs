// Before and after: once patched, the TV view and "What the ELF holds" describe the patched ELF, and one switch
// goes back to the source's and forth again.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { Session, sample } from './session.mjs';

const files = sample();
let session;
before(async () => {
  session = await Session.open();
});
after(() => session?.close());

const described = () =>
  session.page.evaluate(() => ({
    of: document.querySelector('#view-of').textContent,
    ntsc: document.querySelector('#elf-report').textContent.match(/Forced NTSC:\s+(on|off)/)?.[1],
    pressed: document.querySelector('#show-patched').getAttribute('aria-pressed'),
  }));

test('after Patch the patched ELF is shown, and one switch shows the source again', async () => {
  await session.drop([files.elf]);
  assert.equal((await described()).ntsc, 'off');
  assert.equal(await session.page.$eval('#show-patched', (toggle) => toggle.hidden), true, 'no switch before a Patch');
  await session.page.click('#chkntsc');
  await session.redrawnAfter(async () => assert.equal((await session.patch()).kind, 'done'));
  const states = [
    { of: 'Of the patched ELF "dms-explorer-standin-patched.elf"', ntsc: 'on', pressed: 'true' },
    { of: 'Of the source ELF "dms-explorer-standin.elf"', ntsc: 'off', pressed: 'false' },
    { of: 'Of the patched ELF "dms-explorer-standin-patched.elf"', ntsc: 'on', pressed: 'true' },
  ];
  for (const [i, state] of states.entries()) {
    if (i > 0) await session.redrawnAfter(() => session.page.click('#show-patched'));
    assert.deepEqual(await described(), state);
  }
});
