// Makes the page as one file that works opened straight from the disk (file://), with no network: the site's
// page, whose style is already inside it (style_inside.mjs), each of its modules bundled by esbuild with
// everything it imports, the page's WebAssembly module compiled from inside it and handed to the worker, and the
// worker, with the other modules inside it (the decoders' and the font converter's), started from a blob. A page
// a browser opens from the disk may start no worker from a file and fetch nothing beside it, so nothing of the
// site stays outside.
//   node web/pack/one_file.mjs SITE OUTPUT.html
import { execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, readdirSync, renameSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { hashSource, styleHashes } from './style_inside.mjs';

const [site, output] = process.argv.slice(2);
if (!site || !output) {
  console.error('Usage: node web/pack/one_file.mjs SITE OUTPUT.html');
  process.exit(1);
}

function bundle(folder, entry, format) {
  return execFileSync('esbuild', [path.join(folder, entry), '--bundle', `--format=${format}`, '--minify', '--log-level=error'], {
    encoding: 'utf8',
    maxBuffer: 1 << 30,
  });
}

const base64Of = (name) => readFileSync(path.join(site, `${name}.wasm`)).toString('base64');
const bytesOf = (base64) => `Uint8Array.from(atob('${base64}'), (c) => c.charCodeAt(0))`;

// A copy of the site in which the other modules' loaders are handed their bytes, and the page its worker and
// its module, from inside.
const work = mkdtempSync(path.join(tmpdir(), 'korvel-one-file-'));
try {
  cpSync(site, work, { recursive: true });
  // Each other module's loader is handed its bytes from inside the file, turned from text only when a file of its
  // kind first arrives. locateFile keeps the loader from making an address of the worker's blob URL, which has no
  // folder.
  const inline = (name) => {
    renameSync(path.join(work, `${name}.js`), path.join(work, `${name}_loader.js`));
    writeFileSync(
      path.join(work, `${name}.js`),
      `import createLoader from './${name}_loader.js';
export default (options = {}) =>
  createLoader({ ...options, wasmBinary: ${bytesOf(base64Of(name))}, locateFile: (file) => file });
`,
    );
  };
  // The other modules go into the worker's bundle, each still imported only when a file of its kind arrives: the
  // worker's import by name becomes a look-up among them.
  const modules = readdirSync(site)
    .filter((file) => /^korvel_\w+\.wasm$/.test(file) && file !== 'korvel_web.wasm')
    .map((file) => path.basename(file, '.wasm'));
  modules.forEach(inline);
  writeFileSync(
    path.join(work, 'module_imports.js'),
    `export default { ${modules.map((name) => `${name}: () => import('./${name}.js')`).join(', ')} };\n`,
  );
  // The site's worker is minified (bundle_worker.mjs): the name the module's name is held in is its own.
  const kImportByName = /\bimport\(`\.\/\$\{(\w+)\}\.js`\)/;
  const workerSource = readFileSync(path.join(work, 'worker.js'), 'utf8');
  if (!kImportByName.test(workerSource)) throw new Error('the worker no longer imports its modules by import(`./${module}.js`)');
  writeFileSync(
    path.join(work, 'worker.js'),
    `import moduleImports from './module_imports.js';\n${workerSource.replace(kImportByName, 'moduleImports[$1]()')}`,
  );
  // A classic worker: Chromium starts no module worker from a page opened from the disk, whose origin is opaque.
  // The loader's import.meta.url is then undefined, and locateFile above stands in for it.
  const worker = bundle(work, 'worker.js', 'iife');
  writeFileSync(
    path.join(work, 'start_worker.js'),
    `import { handModule } from './hand_module.js';
const source = new Blob([${JSON.stringify(worker)}], { type: 'text/javascript' });
export function startWorker() {
  const worker = new Worker(URL.createObjectURL(source));
  handModule(worker, WebAssembly.compile(${bytesOf(base64Of('korvel_web'))}));
  return worker;
}
`,
  );

  const scripts = [];
  // The page's comments go first: they may name files, and the code inlined below may hold "<!--".
  let html = readFileSync(path.join(site, 'index.html'), 'utf8').replace(/<!--[^]*?-->\n?/g, '');
  const styles = styleHashes(html);
  html = html.replace(/<script type="module" src="([^"]+)"><\/script>/g, (_, file) => {
    // A closing script tag inside a string would end the element early.
    const code = bundle(work, file, 'esm').replaceAll('</script', '<\\/script');
    scripts.push(hashSource(code));
    return `<script type="module">${code}</script>`;
  });
  // What only a hosted page has: its manifest and icons for installing it, and the files it asks for ahead.
  html = html.replace(/<link rel="(manifest|apple-touch-icon|preload|modulepreload)"[^>]*>\n?/g, '');
  // The file may run its own scripts and style, start its worker from a blob and compile WebAssembly; nothing
  // else, and nothing from anywhere.
  const policy = [
    "default-src 'none'",
    `script-src ${scripts.join(' ')} blob: 'wasm-unsafe-eval'`,
    'worker-src blob:',
    "img-src blob: data:",
    `style-src ${styles.join(' ')}`,
  ].join('; ');
  html = html.replace(/<meta http-equiv="Content-Security-Policy" content="[^"]*">/, `<meta http-equiv="Content-Security-Policy" content="${policy}">`);
  const outside = html.match(/\s(src|href)="(?!data:|blob:|#)[^"]*"/);
  if (outside) throw new Error(`the page still refers to a file beside it: ${outside[0].trim()}`);
  // The libraries inside the file, and their licences, go with it as the site's LIBRARIES.txt gives them.
  const libraries = readFileSync(path.join(site, 'LIBRARIES.txt'), 'utf8');
  if (libraries.includes('-->')) throw new Error('LIBRARIES.txt holds "-->", which would end its comment');
  html = html.replace(/\s*$/, `\n<!--\n${libraries}\n-->\n`);
  writeFileSync(`${output}.new`, html);
  renameSync(`${output}.new`, output);
} finally {
  rmSync(work, { recursive: true, force: true });
}
