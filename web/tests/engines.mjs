// The three engines the page is tested in, behind one small driver: Debian's Chromium and Firefox ESR through
// puppeteer-core (Firefox over WebDriver BiDi), and WebKitGTK's MiniBrowser through Debian's WebKitWebDriver and
// selenium-webdriver, in a virtual X display of its own. Each opens an address and runs functions in the page.
import { spawn } from 'node:child_process';
import { createServer } from 'node:net';
import puppeteer from 'puppeteer-core';
import { Builder } from 'selenium-webdriver';
import { temporaryFolder } from './session.mjs';

const kTimeout = 120000;
const kMiniBrowser = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

class PuppeteerEngine {
  static async launch(browser) {
    const engine = new PuppeteerEngine();
    engine.browser = await puppeteer.launch(
      browser === 'firefox'
        ? { browser: 'firefox', executablePath: '/usr/bin/firefox-esr', headless: true, userDataDir: temporaryFolder() }
        : {
            executablePath: '/usr/bin/chromium',
            headless: true,
            userDataDir: temporaryFolder(),
            args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update'],
          },
    );
    engine.page = await engine.browser.newPage();
    engine.page.on('pageerror', (error) => console.error(`page error: ${error.message}`));
    engine.requests = [];
    engine.page.on('request', (request) => engine.requests.push(request.url()));
    return engine;
  }

  async open(url) {
    await this.page.goto(url);
  }

  evaluate(fn, ...args) {
    return this.page.evaluate(fn, ...args);
  }

  async close() {
    await this.browser.close();
  }
}

// A free port on 127.0.0.1 for the WebDriver server.
function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// Starts Xvfb on a display it picks itself and gives the display's name.
function startXvfb() {
  return new Promise((resolve, reject) => {
    const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'], {
      stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
    });
    let number = '';
    xvfb.once('error', reject);
    xvfb.stdio[3].on('data', (data) => {
      number += data;
      if (number.includes('\n')) resolve({ xvfb, display: `:${number.trim()}` });
    });
  });
}

function waitForServer(port) {
  const deadline = Date.now() + 30000;
  return (async () => {
    for (;;) {
      try {
        const answer = await fetch(`http://127.0.0.1:${port}/status`);
        if (answer.ok) return;
      } catch (error) {
        if (Date.now() > deadline) throw error;
      }
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  })();
}

class WebKitEngine {
  static async launch() {
    const engine = new WebKitEngine();
    const { xvfb, display } = await startXvfb();
    engine.xvfb = xvfb;
    const port = await freePort();
    engine.server = spawn('WebKitWebDriver', [`--port=${port}`, '--host=127.0.0.1'], {
      stdio: 'ignore',
      env: { ...process.env, DISPLAY: display, HOME: temporaryFolder(), LANG: 'en_US.UTF-8' },
    });
    await waitForServer(port);
    engine.driver = await new Builder()
      .usingServer(`http://127.0.0.1:${port}`)
      .withCapabilities({ browserName: 'MiniBrowser', 'webkitgtk:browserOptions': { binary: kMiniBrowser, args: ['--automation'] } })
      .build();
    await engine.driver.manage().setTimeouts({ script: kTimeout, pageLoad: kTimeout });
    return engine;
  }

  async open(url) {
    await this.driver.get(url);
  }

  // The function runs as an asynchronous script; what it throws comes back as the error of this call.
  async evaluate(fn, ...args) {
    const answer = await this.driver.executeAsyncScript(
      `const done = arguments[arguments.length - 1];
       Promise.resolve((${fn}).apply(null, Array.prototype.slice.call(arguments, 0, -1)))
         .then((value) => done({ value }), (error) => done({ error: String(error && error.stack || error) }));`,
      ...args,
    );
    if (answer.error) throw new Error(answer.error);
    return answer.value;
  }

  async close() {
    await this.driver?.quit().catch(() => {});
    this.server.kill();
    this.xvfb.kill();
  }
}

export const engines = ['chromium', 'firefox', 'webkit'];

export function launch(engine) {
  return engine === 'webkit' ? WebKitEngine.launch() : PuppeteerEngine.launch(engine);
}
