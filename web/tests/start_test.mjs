// Words first: the page's words, in the language chosen, are there before its module loads, with a loading
// state; a browser without WebAssembly and a module that does not load are told so in words.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { copyFileSync } from 'node:fs';
import path from 'node:path';
import { Session, site, temporaryFolder } from './session.mjs';

const startState = (session) =>
  session.page.evaluate(() => ({
    lang: document.documentElement.lang,
    patch: document.querySelector('#chkbmp + span').textContent,
    said: document.querySelector('#loading-text').textContent,
  }));

// Each way the page can fail to start, in each language, and what it then says.
const starts = [
  {
    name: 'a module that does not load, in Italian',
    options: { languages: ['it-IT'], served: { '/korvel_web.wasm': '/nonexistent/korvel_web.wasm' } },
    shows: {
      lang: 'it',
      patch: 'Cambia l\'immagine nel DMS Explorer',
      said: 'Non è stato possibile caricare il modulo della pagina: ricarica la pagina.',
    },
  },
  {
    name: 'a browser without WebAssembly, in English',
    options: { languages: ['en-US'], beforeStart: () => delete globalThis.WebAssembly },
    shows: {
      lang: 'en',
      patch: 'Change image in DMS Explorer',
      said: 'This browser does not run WebAssembly, which the page needs: open it in a recent Chrome, Firefox, Safari or Edge.',
    },
  },
];

for (const start of starts) {
  test(`${start.name}: the words are there and the page says it cannot start`, async () => {
    const session = await Session.open({ ...start.options, waitFor: 'body[data-ready="failed"]' });
    try {
      assert.deepEqual(await startState(session), start.shows);
    } finally {
      await session.close();
    }
  });
}

test('while the module loads on a slow network the page shows its words and that it is loading', async () => {
  // At 20 kB a second the module takes a minute to arrive: the page is seen long before.
  const session = await Session.open({
    languages: ['it'],
    network: { download: 20000, upload: 20000, latency: 0 },
    waitFor: 'html[data-words]',
  });
  try {
    assert.deepEqual(await startState(session), {
      lang: 'it',
      patch: 'Cambia l\'immagine nel DMS Explorer',
      said: 'Caricamento...',
    });
    assert.equal(await session.page.$eval('#start', (start) => start.hidden), false, 'the loading state shows');
    assert.equal(await session.page.$eval('body', (body) => body.dataset.ready), undefined);
  } finally {
    await session.close();
  }
});

test('a host that does not send the module as application/wasm still has the page start', async () => {
  const untyped = path.join(temporaryFolder(), 'korvel_web.bin');
  copyFileSync(path.join(site, 'korvel_web.wasm'), untyped);
  const session = await Session.open({ served: { '/korvel_web.wasm': untyped } });
  try {
    assert.equal(await session.page.$eval('#start', (start) => start.hidden), true);
  } finally {
    await session.close();
  }
});
