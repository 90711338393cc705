// The words the page shows before its module loads are the module's own: web/site/words.js and the English
// words in web/site/index.html are what web/words.mjs writes from the built module's table.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { pageHtml, pageWords } from '../words.mjs';
import { site } from './session.mjs';

const source = (file) => readFileSync(fileURLToPath(new URL(`../site/${file}`, import.meta.url)), 'utf8');

test('web/site/words.js says what the module says', async () => {
  assert.equal(source('words.js'), await pageWords(site), 'run: node web/words.mjs build/web/site > web/site/words.js');
});

test('web/site/index.html holds the English words the module says', async () => {
  const page = source('index.html');
  assert.equal(page, await pageHtml(site, page), 'run: node web/words.mjs build/web/site web/site/index.html');
});
