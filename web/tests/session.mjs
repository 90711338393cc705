// What the page's tests share: the built site served on 127.0.0.1, Debian's Chromium driven by puppeteer-core,
// the page opened and ready, files dropped on it or given to its pickers, and the native programs run on the
// same files for comparison.
//   KORVEL_WEB_SITE    the built site (build/web/site)
//   KORVEL_NATIVE_BIN  the native programs (build/bin)
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { serve } from '../serve.mjs';

export const site = process.env.KORVEL_WEB_SITE;
export const nativeBin = process.env.KORVEL_NATIVE_BIN;
export const dejaVuSans = '/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf';

export function temporaryFolder() {
  const folder = mkdtempSync(path.join(tmpdir(), 'korvel-web-'));
  process.on('exit', () => rmSync(folder, { recursive: true, force: true }));
  return folder;
}

// Runs a native program and gives its exit status; its output is not needed.
export function runNative(program, args) {
  try {
    execFileSync(path.join(nativeBin, program), args, { stdio: 'pipe' });
    return 0;
  } catch (error) {
    if (error.status === undefined) throw error;
    return error.status;
  }
}

// The bundled sample: the stand-in ELF and the PNG picture, made by the native generator.
export function sample() {
  const folder = temporaryFolder();
  runNative('korvel_sample', [folder]);
  return { folder, elf: path.join(folder, 'dms-explorer-standin.elf'), picture: path.join(folder, 'picture.png') };
}

// axe-core, which the accessibility test gives the page from its own origin.
export const axeScript = '/test-tools/axe.min.js';
const axeFile = path.join(path.dirname(new URL(import.meta.url).pathname), 'node_modules/axe-core/axe.min.js');

export class Session {
  // languages: what the browser says of its user's languages (navigator.languages), as a browser set up for
  // them would; left as Chromium's own when not given. served: files served in place of the site's, by path.
  // beforeStart: run in the page before its own scripts. network: the conditions of a slow network, for the
  // first visit already. waitFor: what shows the page has come as far as the test needs (by default: ready).
  static async open({
    viewport = { width: 1280, height: 900 },
    languages,
    served = {},
    beforeStart,
    network,
    waitFor = 'body[data-ready="true"]',
  } = {}) {
    const session = new Session();
    session.server = await serve(site, 0, { [axeScript]: axeFile, ...served });
    session.origin = `http://127.0.0.1:${session.server.address().port}`;
    session.profile = temporaryFolder();
    session.downloads = temporaryFolder();
    session.browser = await puppeteer.launch({
      executablePath: '/usr/bin/chromium',
      headless: true,
      userDataDir: session.profile,
      args: [
        '--no-sandbox',
        '--disable-gpu',
        '--disable-quic',
        '--no-first-run',
        '--disable-background-networking',
        '--disable-component-update',
        '--disable-sync',
      ],
    });
    session.page = await session.browser.newPage();
    // What goes wrong inside the page shows in the test's output.
    session.page.on('pageerror', (error) => console.error(`page error: ${error.message}`));
    session.page.on('console', (message) => {
      if (message.type() === 'error') console.error(`page console: ${message.text()}`);
    });
    await session.page.setViewport(viewport);
    // Every request of the page and its worker is seen here; interception is not used, since Chromium then
    // holds the worker's requests.
    session.requests = [];
    session.page.on('request', (request) => session.requests.push(request.url()));
    if (languages) {
      await session.page.evaluateOnNewDocument((tags) => {
        Object.defineProperty(Navigator.prototype, 'languages', { get: () => tags });
        Object.defineProperty(Navigator.prototype, 'language', { get: () => tags[0] });
      }, languages);
    }
    if (beforeStart) await session.page.evaluateOnNewDocument(beforeStart);
    const cdp = await session.page.createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: session.downloads });
    if (network) await session.page.emulateNetworkConditions(network);
    await session.page.goto(`${session.origin}/`, { waitUntil: 'domcontentloaded' });
    await session.page.waitForSelector(waitFor, { timeout: 120000 });
    return session;
  }

  // The page loaded afresh, as a user starts it.
  async reload() {
    await this.page.reload();
    await this.page.waitForSelector('body[data-ready="true"]', { timeout: 120000 });
  }

  // The requests that went anywhere but the page's own origin.
  foreignRequests() {
    return this.requests.filter((url) => !url.startsWith(`${this.origin}/`) && !/^(blob|data):/.test(url));
  }

  async close() {
    await this.browser?.close();
    await new Promise((resolve) => this.server.close(resolve));
  }

  async viewsDrawn() {
    return Number(await this.page.$eval('body', (body) => body.dataset.settled || 0));
  }

  // Runs an action that changes the view and waits until the view made after it is drawn.
  async redrawnAfter(action) {
    const before = await this.viewsDrawn();
    await action();
    await this.page.waitForFunction((count) => Number(document.body.dataset.settled || 0) > count, { timeout: 120000 }, before);
  }

  // Drops the files on the page as a desktop's file manager does.
  async drop(files) {
    const payload = files.map((file) => ({ name: path.basename(file), base64: readFileSync(file).toString('base64') }));
    await this.redrawnAfter(() =>
      this.page.evaluate((dropped) => {
        const transfer = new DataTransfer();
        for (const { name, base64 } of dropped) {
          const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
          transfer.items.add(new File([bytes], name));
        }
        document.querySelector('main').dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true }));
      }, payload),
    );
  }

  // Pastes the files on the page, as a copy from a file manager or a screenshot tool and Ctrl+V do.
  async paste(files) {
    const payload = files.map((file) => ({ name: path.basename(file), base64: readFileSync(file).toString('base64') }));
    await this.redrawnAfter(() =>
      this.page.evaluate((pasted) => {
        const transfer = new DataTransfer();
        for (const { name, base64 } of pasted) {
          const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
          transfer.items.add(new File([bytes], name, { type: name.endsWith('.png') ? 'image/png' : '' }));
        }
        document.body.dispatchEvent(new ClipboardEvent('paste', { clipboardData: transfer, bubbles: true }));
      }, payload),
    );
  }

  // Gives the files to one of the page's pickers: "elf", "picture" or "font".
  async pick(slot, files) {
    await this.redrawnAfter(async () => {
      const [chooser] = await Promise.all([this.page.waitForFileChooser(), this.page.click(`#choose-${slot}`)]);
      await chooser.accept(files);
    });
  }

  async text(selector) {
    return this.page.$eval(selector, (element) => element.textContent);
  }

  // Presses Patch and waits for the report; the downloaded file's bytes when one arrives.
  async patch() {
    const before = new Set(readdirSync(this.downloads));
    await this.page.$eval('#report', (report) => {
      report.dataset.kind = 'waiting';
    });
    await this.page.click('#cmdpatch');
    await this.page.waitForFunction(() => !['waiting', 'running'].includes(document.querySelector('#report').dataset.kind), {
      timeout: 120000,
    });
    const kind = await this.page.$eval('#report', (report) => report.dataset.kind);
    if (kind === 'stop') return { kind, report: await this.text('#report') };
    let name;
    for (let tries = 0; tries < 200 && !name; tries++) {
      name = readdirSync(this.downloads).find((file) => !before.has(file) && !file.endsWith('.crdownload'));
      if (!name) await new Promise((resolve) => setTimeout(resolve, 50));
    }
    if (!name) throw new Error('no download arrived');
    return { kind, report: await this.text('#report'), name, bytes: readFileSync(path.join(this.downloads, name)) };
  }

  // The view's pixels, red/green/blue/alpha, and the same of a PNG file decoded by the browser.
  async screenPixels() {
    return Buffer.from(
      await this.page.$eval('#screen', (canvas) => [...canvas.getContext('2d').getImageData(0, 0, 640, 480).data]),
    );
  }

  async pngPixels(file) {
    const base64 = readFileSync(file).toString('base64');
    return Buffer.from(
      await this.page.evaluate(async (data) => {
        const bytes = Uint8Array.from(atob(data), (c) => c.charCodeAt(0));
        const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
        const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
        const context = canvas.getContext('2d');
        context.drawImage(bitmap, 0, 0);
        return [...context.getImageData(0, 0, bitmap.width, bitmap.height).data];
      }, base64),
    );
  }
}

// The native programs' result for the same inputs: korvel_picture and korvel_font with their defaults, then
// korvel_0.1 with the options given.
export function nativePatch({ elf, picture, font, options }) {
  const folder = temporaryFolder();
  const args = [...options];
  if (picture) {
    runNative('korvel_picture', [picture, path.join(folder, 'picture.bmp')]);
    args.push('/I', path.join(folder, 'picture.bmp'));
  }
  if (font) {
    runNative('korvel_font', [font, path.join(folder, 'font.bmp')]);
    args.push('/F', path.join(folder, 'font.bmp'));
  }
  const status = runNative('korvel_0.1', [...args, elf, path.join(folder, 'patched.elf')]);
  return { status, bytes: existsSync(path.join(folder, 'patched.elf')) ? readFileSync(path.join(folder, 'patched.elf')) : null };
}
