// Makes the site's worker one minified script with the loader of the page's module: a round trip fewer on the way
// to ready, and a quarter smaller gzipped than the loader Emscripten writes, whose local names esbuild shortens.
// The other modules' loaders (the decoders' and the font converter's) stay files of their own, imported when a
// file of their kind arrives; the page's module's loader stays beside them for web/words.mjs.
//   node web/pack/bundle_worker.mjs SITE
import { execFileSync } from 'node:child_process';
import path from 'node:path';

export function bundleWorker(site) {
  const worker = path.join(site, 'worker.js');
  execFileSync('esbuild', [worker, '--bundle', '--format=esm', '--minify', '--log-level=error', '--allow-overwrite', `--outfile=${worker}`]);
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [site] = process.argv.slice(2);
  if (!site) {
    console.error('Usage: node web/pack/bundle_worker.mjs SITE');
    process.exit(1);
  }
  bundleWorker(site);
}
