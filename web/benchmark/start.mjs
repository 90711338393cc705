// Measures how the page starts, in Debian's headless Chromium, and prints a Markdown table of the figures
// against their goals: the first visit on a slow phone network (Lighthouse's slow 4G and DevTools' Fast 3G,
// applied by Chromium to every request, with the CPU slowed 4x) to the page's words and to ready; a second
// start through the service worker with the network cut; the size of korvel.html; and Lighthouse's mobile run
// (its own simulated slow 4G) with its four scores. A benchmark, not a test: it reports and asserts nothing.
//   node web/benchmark/start.mjs RUNS     with KORVEL_WEB_SITE and KORVEL_WEB_ONE_FILE set as for the tests
import { existsSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import * as chromeLauncher from 'chrome-launcher';
import lighthouse from 'lighthouse';
import puppeteer from '../tests/node_modules/puppeteer-core/lib/esm/puppeteer/puppeteer-core.js';
import { serve } from '../serve.mjs';
import { site, temporaryFolder } from '../tests/session.mjs';

// Every browser started here has a profile folder that is removed at exit.
process.setMaxListeners(0);

const runs = Number(process.argv[2] || 5);
const oneFile = process.env.KORVEL_WEB_ONE_FILE;
if (!site || !oneFile || !(runs > 0)) {
  console.error('Usage: node web/benchmark/start.mjs RUNS');
  console.error('with KORVEL_WEB_SITE and KORVEL_WEB_ONE_FILE set');
  process.exit(1);
}

const goals = { wordsMs: 1000, readyMs: 4000, offlineReadyMs: 500, firstVisitGzip: 0.6e6 };
// Latency and throughput as Chromium applies them (DevTools' presets, and Lighthouse's slow 4G as its
// "devtools" throttling applies it: 150 ms and 1.6 Mbit/s, adjusted by its own factors).
const networks = [
  { name: "Lighthouse's slow 4G", latency: 562.5, download: (1638.4 * 0.9 * 1024) / 8, upload: (750 * 0.9 * 1024) / 8 },
  { name: "DevTools' Fast 3G", latency: 562.5, download: (1.6 * 1e6 * 0.9) / 8, upload: (750 * 1e3 * 0.9) / 8 },
];
const kCpuSlowdown = 4;

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};
const ms = (value) => `${value.toFixed(0)} ms`;
const mb = (bytes) => `${(bytes / 1e6).toFixed(3)} MB`;
const verdict = (met) => (met ? 'met' : '**not met**');
const runsOf = (values) => values.map((value) => value.toFixed(0)).join(', ');

function launch() {
  return puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    userDataDir: temporaryFolder(),
    args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update'],
  });
}

// Marks taken inside the page from the start of its navigation: the first frame in which the page's words are
// shown (its introduction, the sentence that says what to do, rather than the captions the HTML holds in
// English), and the page ready.
function installMarks() {
  const marks = {};
  window.startMarks = marks;
  const look = () => {
    const words = document.querySelector('[data-text="intro"]')?.textContent.trim();
    if (words && marks.words === undefined) marks.words = performance.now();
    if (document.body?.dataset.ready === 'true') marks.ready = performance.now();
    else requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
}

async function marksOf(page) {
  await page.waitForFunction(() => window.startMarks?.ready !== undefined, { timeout: 300000, polling: 50 });
  return page.evaluate(() => window.startMarks);
}

// The bytes the server sends from now on, gzipped as it sends them: the page's own requests, and from the request
// of the service worker's script, which the page makes once it is ready, those that keep the version. Told apart
// by when they are asked rather than when the count is read: the keeping, which the network emulation of the
// page does not slow, may be done before then.
function countSent(server) {
  const sent = { page: 0, kept: 0 };
  let keeping = false;
  const listener = (request, response) => {
    const wanted = new URL(request.url, 'http://127.0.0.1').pathname;
    const file = path.join(site, wanted.endsWith('/') ? `${wanted}index.html` : wanted);
    if (wanted === '/service_worker.js') keeping = true;
    const bucket = keeping ? 'kept' : 'page';
    response.on('finish', () => {
      if (response.statusCode === 200 && existsSync(file)) sent[bucket] += gzipSync(readFileSync(file)).length;
    });
  };
  server.on('request', listener);
  sent.stop = () => server.off('request', listener);
  return sent;
}

// A first visit in a fresh browser: when the page's words and its readiness come, what the server sent for the
// page and what the service worker fetches afterwards to keep the version.
async function firstVisit(origin, network) {
  const browser = await launch();
  const sent = countSent(server);
  try {
    const page = await browser.newPage();
    const cdp = await page.createCDPSession();
    if (network) {
      await cdp.send('Network.emulateNetworkConditions', {
        offline: false,
        latency: network.latency,
        downloadThroughput: network.download,
        uploadThroughput: network.upload,
      });
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: kCpuSlowdown });
    }
    await page.evaluateOnNewDocument(installMarks);
    await page.goto(`${origin}/`);
    const marks = await marksOf(page);
    await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.ready;
      while (registration.active.state !== 'activated') await new Promise((resolve) => setTimeout(resolve, 20));
    });
    return { ...marks, untilReady: sent.page, kept: sent.kept };
  } finally {
    sent.stop();
    await browser.close();
  }
}

// Second starts with the network cut, through the service worker the first visit installed.
async function offlineStarts(origin, cpuSlowdown) {
  const browser = await launch();
  try {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(installMarks);
    await page.goto(`${origin}/`);
    await marksOf(page);
    await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.ready;
      while (registration.active.state !== 'activated') await new Promise((resolve) => setTimeout(resolve, 20));
    });
    await page.setOfflineMode(true);
    const cdp = await page.createCDPSession();
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: cpuSlowdown });
    const times = [];
    for (let run = 0; run < runs; run++) {
      await page.reload();
      times.push((await marksOf(page)).ready);
    }
    return times;
  } finally {
    await browser.close();
  }
}

async function lighthouseRun(origin) {
  const chrome = await chromeLauncher.launch({
    chromePath: '/usr/bin/chromium',
    userDataDir: temporaryFolder(),
    chromeFlags: ['--headless=new', '--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking'],
  });
  try {
    const { lhr } = await lighthouse(`${origin}/`, { port: chrome.port, output: 'json', logLevel: 'error' });
    const score = (id) => Math.round(lhr.categories[id].score * 100);
    const audit = (id) => lhr.audits[id].numericValue;
    return {
      version: lhr.lighthouseVersion,
      scores: { performance: score('performance'), accessibility: score('accessibility'), bestPractices: score('best-practices'), seo: score('seo') },
      fcp: audit('first-contentful-paint'),
      lcp: audit('largest-contentful-paint'),
      speedIndex: audit('speed-index'),
      tbt: audit('total-blocking-time'),
      cls: audit('cumulative-layout-shift'),
      failed: Object.values(lhr.audits)
        .filter((a) => a.score !== null && a.score < 1 && a.scoreDisplayMode !== 'informative' && a.scoreDisplayMode !== 'manual')
        .map((a) => a.id),
    };
  } finally {
    await chrome.kill();
  }
}

const server = await serve(site, 0);
const origin = `http://127.0.0.1:${server.address().port}`;
try {
  const rows = [];
  const html = readFileSync(oneFile);
  for (const network of networks) {
    const visits = [];
    for (let run = 0; run < runs; run++) visits.push(await firstVisit(origin, network));
    const words = visits.map((visit) => visit.words);
    const ready = visits.map((visit) => visit.ready);
    rows.push(`| First visit, ${network.name}, CPU 4x: the page's words | ${ms(median(words))} (${runsOf(words)}) | at most 1 s on Fast 3G | ${verdict(median(words) <= goals.wordsMs)} |`);
    rows.push(`| First visit, ${network.name}, CPU 4x: ready | ${ms(median(ready))} (${runsOf(ready)}) | at most 4 s on Fast 3G | ${verdict(median(ready) <= goals.readyMs)} |`);
  }
  const plain = await firstVisit(origin, null);
  rows.push(`| First visit: what the server sends until the page is ready, gzipped | ${mb(plain.untilReady)} | at most 0.6 MB | ${verdict(plain.untilReady <= goals.firstVisitGzip)} |`);
  rows.push(`| First visit: what the service worker fetches after that to keep the version, gzipped | ${mb(plain.kept)} | | |`);
  for (const slowdown of [1, kCpuSlowdown]) {
    const times = await offlineStarts(origin, slowdown);
    rows.push(`| Second start offline, through the service worker, CPU ${slowdown}x: ready | ${ms(median(times))} (${runsOf(times)}) | at most 0.5 s | ${verdict(median(times) <= goals.offlineReadyMs)} |`);
  }
  rows.push(`| korvel.html | ${mb(html.length)}, gzipped ${mb(gzipSync(html, { level: 9 }).length)} | | |`);
  const report = await lighthouseRun(origin);
  const { scores } = report;
  rows.push(`| Lighthouse ${report.version}, mobile (simulated slow 4G, CPU 4x): performance, accessibility, best practices, SEO | ${scores.performance}, ${scores.accessibility}, ${scores.bestPractices}, ${scores.seo} | 90 or more, 100, 100, 100 | ${verdict(scores.performance >= 90 && scores.accessibility === 100 && scores.bestPractices === 100 && scores.seo === 100)} |`);
  rows.push(`| Lighthouse: first contentful paint, largest contentful paint, speed index, total blocking time | ${ms(report.fcp)}, ${ms(report.lcp)}, ${ms(report.speedIndex)}, ${ms(report.tbt)} | | |`);
  rows.push(`| Lighthouse: cumulative layout shift | ${report.cls.toFixed(3)} | under 0.1 | ${verdict(report.cls < 0.1)} |`);
  console.log('| Measure | Figure (median; the runs) | Goal | |');
  console.log('|---|---|---|---|');
  for (const row of rows) console.log(row);
  console.log(`\nLighthouse's audits not passed: ${report.failed.join(', ') || 'none'}`);
} finally {
  server.close();
}
