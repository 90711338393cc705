// Starts the page's worker, beside the page on a web server. The one-file page is given a module of its own in
// place of this one, whose worker comes from inside the file.
export const startWorker = () => new Worker(new URL('./worker.js', import.meta.url), { type: 'module' });
