// The words the page shows before its module loads are the module's own: web/site/words.js is what
// web/words.mjs writes from the built module's table.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { pageWords } from '../words.mjs';
import { site } from './session.mjs';

test('web/site/words.js says what the module says', async () => {
  const kept = readFileSync(fileURLToPath(new URL('../site/words.js', import.meta.url)), 'utf8');
  assert.equal(kept, await pageWords(site), 'run: node web/words.mjs build/web/site > web/site/words.js');
});
