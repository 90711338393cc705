// Puts the site's style sheets inside its page, allowed by their hashes in the page's content security policy:
// no frame is painted before the style has come, and a linked sheet costs a round trip of its own after the
// page's, which on a slow mobile network is most of the time to the page's words. The sheets' files leave the
// site.
//   node web/pack/style_inside.mjs SITE
import { createHash } from 'node:crypto';
import { readFileSync, rmSync, writeFileSync } from 'node:fs';
import path from 'node:path';

export const hashSource = (text) => `'sha256-${createHash('sha256').update(text).digest('base64')}'`;

// The sources of a page's style elements, as its policy's style-src names them.
export const styleHashes = (html) => [...html.matchAll(/<style>([^]*?)<\/style>/g)].map(([, css]) => hashSource(css));

export function styleInside(site) {
  const page = path.join(site, 'index.html');
  let html = readFileSync(page, 'utf8').replace(/<link rel="stylesheet" href="([^"]+)">/g, (_, file) => {
    const css = readFileSync(path.join(site, file), 'utf8');
    if (css.includes('</style')) throw new Error(`${file} holds "</style", which would end its element`);
    rmSync(path.join(site, file));
    return `<style>${css}</style>`;
  });
  const policy = /(<meta http-equiv="Content-Security-Policy" content="[^"]*\bstyle-src )[^;"]*/;
  if (!policy.test(html)) throw new Error(`${page} has no style-src in its content security policy`);
  html = html.replace(policy, (_, head) => head + styleHashes(html).join(' '));
  writeFileSync(page, html);
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [site] = process.argv.slice(2);
  if (!site) {
    console.error('Usage: node web/pack/style_inside.mjs SITE');
    process.exit(1);
  }
  styleInside(site);
}
