// Serves a folder as a static site on 127.0.0.1 only, for scripts/web.sh and the page's tests. Only files under
// the folder are served; every answer says it may not be cached, so that a rebuilt page is what is seen, and, as
// static hosts do, is gzipped for a browser that takes it and answered "not modified" when the browser has it.
//   node web/serve.mjs FOLDER [PORT]     PORT 0 picks a free one; the address is printed on its own line
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import path from 'node:path';
import { gzipSync } from 'node:zlib';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
};

// extra: files served beside the folder's, by the path they are asked for, as a test gives the page a tool of
// its own from the page's origin.
export function serve(folder, port = 0, extra = {}) {
  const root = path.resolve(folder);
  const server = createServer(async (request, response) => {
    const wanted = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    const file = extra[wanted] ?? path.join(root, wanted.endsWith('/') ? `${wanted}index.html` : wanted);
    if (!extra[wanted] && !file.startsWith(root + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const { size, mtimeMs } = await stat(file);
      const tag = `"${size}-${mtimeMs}"`;
      if (request.headers['if-none-match'] === tag) {
        response.writeHead(304, { 'Cache-Control': 'no-cache', ETag: tag }).end();
        return;
      }
      const body = await readFile(file);
      const gzip = /\bgzip\b/.test(request.headers['accept-encoding'] ?? '');
      response.writeHead(200, {
        'Content-Type': kTypes[path.extname(file)] ?? 'application/octet-stream',
        'Cache-Control': 'no-cache',
        ETag: tag,
        Vary: 'Accept-Encoding',
        ...(gzip && { 'Content-Encoding': 'gzip' }),
      });
      response.end(gzip ? gzipSync(body) : body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [folder, port] = process.argv.slice(2);
  if (!folder) {
    console.error('Usage: node web/serve.mjs FOLDER [PORT]');
    process.exit(1);
  }
  const server = await serve(folder, Number(port ?? 8000));
  console.log(`http://127.0.0.1:${server.address().port}/`);
}
