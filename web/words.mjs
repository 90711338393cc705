// The page's words in both languages, taken from the built module's own table into the script that the page
// reads before its module has loaded, so that a slow network shows words at once rather than blank buttons.
//   node web/words.mjs SITE > web/site/words.js      SITE: the built site (build/web/site)
// web.words checks that web/site/words.js says what the module says.
import { readFileSync } from 'node:fs';
import path from 'node:path';

export async function pageWords(site) {
  // The module is built for a worker: in Node it needs only the worker's address and the module's bytes.
  const folder = path.resolve(site);
  globalThis.self = { location: { href: `file://${folder}/korvel_web.js` } };
  const { default: createKorvel } = await import(`file://${folder}/korvel_web.js`);
  const korvel = await createKorvel({ wasmBinary: readFileSync(path.join(folder, 'korvel_web.wasm')) });
  const words = { it: korvel.pageTexts('it'), en: korvel.pageTexts('en') };
  return `// Written by web/words.mjs from the module's table of texts; do not edit.\nexport const words = ${JSON.stringify(words, null, 2)};\n`;
}

if (import.meta.url === `file://${process.argv[1]}`) {
  if (!process.argv[2]) {
    console.error('Usage: node web/words.mjs SITE');
    process.exit(1);
  }
  process.stdout.write(await pageWords(process.argv[2]));
}
