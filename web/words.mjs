// The page's words in both languages, taken from the built module's own table into the script that the page
// reads before its module has loaded, and its English words into the page itself, so that a slow network
// paints words with the page's first frame rather than blank buttons:
//   node web/words.mjs SITE > web/site/words.js                             SITE: the built site (build/web/site)
//   node web/words.mjs SITE web/site/index.html > index.html.new && mv index.html.new web/site/index.html
// web.words checks that web/site/words.js and web/site/index.html say what the module says.
import { readFileSync } from 'node:fs';
import path from 'node:path';

async function tableOf(site) {
  // The module is built for a worker: in Node it needs only the worker's address and the module's bytes.
  const folder = path.resolve(site);
  globalThis.self = { location: { href: `file://${folder}/korvel_web.js` } };
  const { default: createKorvel } = await import(`file://${folder}/korvel_web.js`);
  const korvel = await createKorvel({ wasmBinary: readFileSync(path.join(folder, 'korvel_web.wasm')) });
  return { it: korvel.pageTexts('it'), en: korvel.pageTexts('en') };
}

export async function pageWords(site) {
  const words = await tableOf(site);
  return `// Written by web/words.mjs from the module's table of texts; do not edit.\nexport const words = ${JSON.stringify(words, null, 2)};\n`;
}

const escaped = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');

// The page with the English words in every element that names its text (data-text, or data-empty for a file
// not yet chosen), its title and its description.
export async function pageHtml(site, html) {
  const { en } = await tableOf(site);
  const word = (key) => {
    if (en[key] === undefined) throw new Error(`no text "${key}" in the module's table`);
    return escaped(en[key]);
  };
  return html
    .replace(/(<([a-z0-9]+)\b[^>]*\bdata-(?:text|empty)="([^"]+)"[^>]*>)[^<]*(<\/\2>)/g,
      (_, open, tag, key, close) => `${open}${word(key)}${close}`)
    .replace(/<title>[^<]*<\/title>/, () => `<title>${word('title')}</title>`)
    .replace(/<meta name="description" content="[^"]*">/, () => `<meta name="description" content="${word('description')}">`);
}

if (import.meta.url === `file://${process.argv[1]}`) {
  if (!process.argv[2]) {
    console.error('Usage: node web/words.mjs SITE [PAGE]');
    process.exit(1);
  }
  const page = process.argv[3];
  process.stdout.write(page ? await pageHtml(process.argv[2], readFileSync(page, 'utf8')) : await pageWords(process.argv[2]));
}
