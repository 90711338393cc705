// Hands the page's WebAssembly module, compiled on the page, to the page's worker, which waits for it before
// any call; null when it could not be had, which the worker tells the page as a module that did not load.
export function handModule(worker, compiling) {
  compiling.then(
    (module) => worker.postMessage({ module }),
    () => worker.postMessage({ module: null }),
  );
}
