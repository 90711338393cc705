// Starts the page's worker, beside the page on a web server, and hands it the page's WebAssembly module, compiled
// here while it downloads. The page asks for the module from its first lines (index.html preloads it, and this
// fetch takes that answer), where the worker could ask only once its own script had come, a round trip later on a
// slow network. The one-file page is given a module of its own in place of this one, whose worker and
// WebAssembly come from inside the file.
import { handModule } from './hand_module.js';

// A host that does not send the module as application/wasm cannot have it compiled as it streams: it is then
// compiled once it has all come.
async function compiled(response) {
  if (!response.ok) throw new Error(`${response.url}: ${response.status}`);
  const type = response.headers.get('Content-Type')?.split(';')[0].trim();
  if (type === 'application/wasm' && WebAssembly.compileStreaming) return WebAssembly.compileStreaming(response);
  return WebAssembly.compile(await response.arrayBuffer());
}

export function startWorker() {
  const worker = new Worker(new URL('./worker.js', import.meta.url), { type: 'module' });
  handModule(worker, fetch(new URL('./korvel_web.wasm', import.meta.url)).then(compiled));
  return worker;
}
