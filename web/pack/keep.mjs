// Writes the site's service worker: the version (a digest of every file of the site) and the list of the files
// it keeps, above web/service_worker.js. Every file in the folder is kept, whatever later builds add to it.
//   node web/pack/keep.mjs SITE
import { createHash } from 'node:crypto';
import { readFileSync, readdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const kServiceWorker = 'service_worker.js';
const kTemplate = fileURLToPath(new URL('../service_worker.js', import.meta.url));

// The site's files by their paths from its root, in a stable order; the service worker itself is the browser's.
export function siteFiles(site) {
  return readdirSync(site, { recursive: true, withFileTypes: true })
    .filter((entry) => entry.isFile())
    .map((entry) => path.relative(site, path.join(entry.parentPath ?? entry.path, entry.name)).split(path.sep).join('/'))
    .filter((file) => file !== kServiceWorker)
    .sort();
}

export function writeServiceWorker(site) {
  const files = siteFiles(site);
  const digest = createHash('sha256');
  for (const file of files) digest.update(`${file}\0`).update(readFileSync(path.join(site, file)));
  const version = digest.digest('hex').slice(0, 16);
  // The folder itself is kept too: it is the address the page is opened at.
  const head = `const kVersion = '${version}';\nconst kFiles = ${JSON.stringify(['./', ...files], null, 1)};\n\n`;
  writeFileSync(path.join(site, kServiceWorker), head + readFileSync(kTemplate, 'utf8'));
  return { version, files };
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [site] = process.argv.slice(2);
  if (!site) {
    console.error('Usage: node web/pack/keep.mjs SITE');
    process.exit(1);
  }
  writeServiceWorker(site);
}
