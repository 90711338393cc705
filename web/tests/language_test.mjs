// The page speaks the user's language: the browser's languages pick Italian or English, any other tag, even one
// Intl refuses, gives English and a working page, and a choice made with the language button is kept for the
// next visit.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Session } from './session.mjs';

const spoken = () =>
  session.page.evaluate(() => ({
    lang: document.documentElement.lang,
    patch: document.querySelector('[data-text="chkfont"]').textContent,
    button: document.querySelector('#cmdLang').textContent,
  }));
const italian = { lang: 'it', patch: 'Cambia il font nel DMS Explorer', button: 'ENG' };
const english = { lang: 'en', patch: 'Change font in DMS Explorer', button: 'ITA' };

let session;
const browsers = [
  { languages: ['it-IT', 'it', 'en-US'], speaks: italian },
  { languages: ['it'], speaks: italian },
  { languages: ['de-DE', 'it-CH'], speaks: italian },
  { languages: ['en-US', 'it'], speaks: english },
  { languages: ['C'], speaks: english },
  { languages: ['x-!!'], speaks: english },
  { languages: [], speaks: english },
];

for (const browser of browsers) {
  test(`a browser saying ${JSON.stringify(browser.languages)} gets ${browser.speaks.lang}`, async () => {
    session = await Session.open({ languages: browser.languages });
    try {
      assert.deepEqual(await spoken(), browser.speaks);
      const empty = await session.page.$$eval('[data-text]', (elements) =>
        elements.filter((element) => !element.textContent.trim()).map((element) => element.dataset.text),
      );
      assert.deepEqual(empty, [], 'every word of the page is there');
      assert.ok(await session.page.$eval('meta[name="description"]', (meta) => meta.content), 'and its description');
    } finally {
      await session.close();
    }
  });
}

test('the language chosen is kept for the next visit', async () => {
  session = await Session.open({ languages: ['it-IT'] });
  try {
    await session.redrawnAfter(() => session.page.click('#cmdLang'));
    assert.deepEqual(await spoken(), english);
    await session.reload();
    assert.deepEqual(await spoken(), english);
    await session.redrawnAfter(() => session.page.click('#cmdLang'));
    await session.reload();
    assert.deepEqual(await spoken(), italian);
  } finally {
    await session.close();
  }
});
