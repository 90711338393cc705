// Measures the page in Debian's headless Chromium and prints a Markdown table of the figures against their
// goals: what the first load transfers, how long a fresh load takes to be ready, how long a large photograph
// takes from its drop to the view drawn (beside korvel_picture on the same file) and how long an option's
// redraw takes when nothing needs converting. A benchmark, not a test: it reports and asserts nothing.
//   node web/tests/benchmark.mjs RUNS TOGGLES PHOTO...
// with KORVEL_WEB_SITE and KORVEL_NATIVE_BIN set as for the tests; KORVEL_NATIVE_BIN must also hold
// korvel_bench. scripts/benchmark-web.sh makes the photographs and runs this.
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import { Session, site, nativeBin, temporaryFolder, dejaVuSans } from './session.mjs';

const runs = Number(process.argv[2] || 5);
const toggles = Number(process.argv[3] || 20);
const photos = process.argv.slice(4);
if (!site || !nativeBin || photos.length === 0 || !(runs > 0) || !(toggles > 0)) {
  console.error('Usage: node web/tests/benchmark.mjs RUNS TOGGLES PHOTO...');
  console.error('with KORVEL_WEB_SITE and KORVEL_NATIVE_BIN set');
  process.exit(1);
}

const goals = { gzipBytes: 1.5e6, ratioToNative: 2, redrawMs: 50 };

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}

const ms = (value) => `${value.toFixed(value < 100 ? 1 : 0)} ms`;
const mb = (bytes) => `${(bytes / 1e6).toFixed(3)} MB`;
const verdict = (met) => (met ? 'met' : '**not met**');
const runsOf = (values) => values.map((value) => value.toFixed(0)).join(', ');

// Marks taken inside the page with performance.now(), so that neither puppeteer's round trips nor its polling
// are in the figures: the drop and click events (seen first, in the capture phase), each view counted as drawn
// (body.dataset.settled, which the page increments once the view is in its canvas) and each message between
// the page and its worker, which tells where a drop's time goes. The page itself is left as built.
async function installMarks(page) {
  await page.evaluate(() => {
    const marks = { settled: [], messages: [], drop: 0, click: 0 };
    window.benchmarkMarks = marks;
    new MutationObserver(() => marks.settled.push(performance.now())).observe(document.body, {
      attributes: true,
      attributeFilter: ['data-settled'],
    });
    document.addEventListener('drop', () => (marks.drop = performance.now()), { capture: true });
    document.addEventListener('click', () => (marks.click = performance.now()), { capture: true });
    // The page keeps its worker to itself; its first message after this gives the worker away, in time to hear
    // the answer to it.
    const post = Worker.prototype.postMessage;
    const heard = new WeakSet();
    const ops = new Map();
    Worker.prototype.postMessage = function (message, ...rest) {
      if (!heard.has(this)) {
        heard.add(this);
        // In the capture phase, so that the mark comes before the page's own handler draws the answer.
        this.addEventListener(
          'message',
          (event) => {
            const { id, progress } = event.data;
            const what = progress !== undefined ? `progress ${progress}` : `answer ${ops.get(id)}`;
            marks.messages.push([what, performance.now()]);
          },
          { capture: true },
        );
      }
      ops.set(message.id, message.op);
      if (message.op === 'screen') marks.request = message.args.request;
      marks.messages.push([`post ${message.op}`, performance.now()]);
      return post.call(this, message, ...rest);
    };
  });
}

async function resetMarks(page) {
  await page.evaluate(() => {
    const marks = window.benchmarkMarks;
    marks.settled.length = 0;
    marks.messages.length = 0;
    marks.drop = marks.click = 0;
  });
}

const readMarks = (page) => page.evaluate(() => window.benchmarkMarks);

// Fresh loads, each in a new tab with the browser's cache disabled, so that every file comes from
// the server and no compiled WebAssembly is reused; the time is the page's own clock at the moment the ready
// flag is set, which counts from the navigation's start.
async function loads(session) {
  const times = [];
  let urls;
  for (let run = 0; run < runs; run++) {
    const page = await session.browser.newPage();
    await page.setCacheEnabled(false);
    const requested = [];
    page.on('request', (request) => requested.push(request.url()));
    await page.evaluateOnNewDocument(() => {
      new MutationObserver(() => {
        if (document.body?.dataset.ready !== 'true' || window.benchmarkReady) return;
        window.benchmarkReady = performance.now();
      }).observe(document, { attributes: true, subtree: true, attributeFilter: ['data-ready'] });
    });
    await page.goto(`${session.origin}/`);
    await page.waitForSelector('body[data-ready="true"]', { timeout: 120000 });
    times.push(await page.evaluate(() => window.benchmarkReady));
    urls ??= [...new Set(requested)].filter((url) => url.startsWith(`${session.origin}/`));
    await page.close();
  }
  const files = urls.map((url) => {
    const name = new URL(url).pathname.replace(/\/$/, '/index.html');
    const bytes = readFileSync(path.join(site, name));
    return { name: name.slice(1), bytes: bytes.length, gzipped: gzipSync(bytes, { level: 9 }).length };
  });
  return { times, files };
}

// The time between two of the worker's messages, by their names: the first of `first`, the first of `second`
// after it.
function between(messages, first, second) {
  const start = messages.find(([what]) => what === first);
  const end = messages.find(([what], i) => what === second && i > messages.indexOf(start));
  return start && end ? end[1] - start[1] : NaN;
}

// Each photograph dropped on the page and given to korvel_picture in turns. The page's span runs from the
// drop event to the view in the canvas: the file read in the page, its bytes copied to the worker and into the
// module's file system, its kind told, the conversion, the TV composed, its pixels sent back and put in the
// canvas. Native is the whole process, start to exit, as korvel_bench times it (decode, convert, write the BMP).
async function conversions(session) {
  const results = [];
  const out = path.join(temporaryFolder(), 'native.bmp');
  for (const photo of photos) {
    const page = [];
    const native = [];
    const nativeCpu = [];
    const parts = { read: [], files: [], convert: [], back: [], draw: [] };
    for (let run = 0; run < runs; run++) {
      await resetMarks(session.page);
      await session.drop([photo]);
      const marks = await readMarks(session.page);
      const settledAt = marks.settled.at(-1);
      page.push(settledAt - marks.drop);
      const m = marks.messages;
      const posted = m.find(([what]) => what === 'post files');
      parts.read.push(posted[1] - marks.drop);
      parts.files.push(between(m, 'post files', 'answer files'));
      parts.convert.push(between(m, 'progress true', 'progress false'));
      parts.back.push(between(m, 'progress false', 'answer screen'));
      parts.draw.push(settledAt - m.findLast(([what]) => what === 'answer screen')[1]);
      const [wall, cpu] = execFileSync(path.join(nativeBin, 'korvel_bench'), [
        '1',
        '--',
        path.join(nativeBin, 'korvel_picture'),
        photo,
        out,
      ])
        .toString()
        .trim()
        .split(/\s+/)
        .map(Number);
      native.push(wall / 1000);
      nativeCpu.push(cpu / 1000);
    }
    results.push({ photo, page, native, nativeCpu, parts });
  }
  return results;
}

// With a picture and DejaVu Sans dropped and both converted, each tick toggled back and forth; every view
// then comes from the cached conversions. The span runs from the click to the view in the canvas.
async function redraws(session) {
  await session.drop([photos[0], dejaVuSans]);
  const results = [];
  for (const box of ['#chkfont', '#chkbmp']) {
    const times = [];
    const inWorker = [];
    for (let run = 0; run < toggles; run++) {
      await resetMarks(session.page);
      await session.redrawnAfter(() => session.page.click(box));
      const marks = await readMarks(session.page);
      times.push(marks.settled.at(-1) - marks.click);
      inWorker.push(between(marks.messages, 'post screen', 'answer screen'));
    }
    // An even number of clicks leaves the tick as it was, for the next box.
    if (toggles % 2) await session.redrawnAfter(() => session.page.click(box));
    results.push({ box, times, inWorker });
  }
  return results;
}

// The same steps without the page: a second instance of the module in the page's worker, called directly,
// so that the WebAssembly's own part is told from the moving of the bytes between page, worker and module.
// Each run writes the file into the module's file system where a drop's files wait, has the drop judged (its
// kind told and the picture converted, as the page's drop does) and taken in, and composes the TV with the
// options the page last asked for.
async function moduleAlone(session, photo) {
  const request = await session.page.evaluate(() => window.benchmarkMarks.request);
  const [worker] = session.page.workers();
  const base64 = readFileSync(photo).toString('base64');
  const name = path.basename(photo);
  return worker.evaluate(
    async (origin, data, options, count) => {
      const { default: createKorvel } = await import(`${origin}/korvel_web.js`);
      const korvel = await createKorvel({ locateFile: (file) => `${origin}/${file}` });
      korvel.FS.mkdir('/alone');
      korvel.FS.mkdir('/alone-drop');
      const bytes = Uint8Array.from(atob(data), (c) => c.charCodeAt(0));
      const spans = { write: [], take: [], view: [] };
      const timed = (list, action) => {
        const start = performance.now();
        action();
        list.push(performance.now() - start);
      };
      for (let run = 0; run < count; run++) {
        timed(spans.write, () => korvel.FS.writeFile(`/alone-drop/${options.picture}`, bytes));
        timed(spans.take, () => {
          korvel.FS.chdir('/alone-drop');
          korvel.takeDrop([options.picture], options, '/alone');
          korvel.FS.rename(`/alone-drop/${options.picture}`, `/alone/${options.picture}`);
          korvel.FS.chdir('/alone');
        });
        timed(spans.view, () => korvel.screen(options));
      }
      return spans;
    },
    session.origin,
    base64,
    { ...request, picture: name, image: true, font: '', fontChange: false },
    runs,
  );
}

function identify(photo) {
  const [size, interlace] = execFileSync('identify', ['-format', '%wx%h %[interlace]', photo]).toString().split(' ');
  return `${path.basename(photo)} (${size}, ${interlace === 'None' ? 'baseline' : 'progressive'})`;
}

const session = await Session.open();
let load, converted, redrawn, version;
try {
  version = await session.browser.version();
  load = await loads(session);
  await installMarks(session.page);
  converted = await conversions(session);
  redrawn = await redraws(session);
  for (const result of converted) result.alone = await moduleAlone(session, result.photo);
} finally {
  await session.close();
}

const totalBytes = load.files.reduce((sum, file) => sum + file.bytes, 0);
const totalGzip = load.files.reduce((sum, file) => sum + file.gzipped, 0);
console.log(`${version}, headless; ${runs} runs of each measure, ${toggles} toggles of each tick.`);
console.log();
console.log('| Measure | Figure | Goal | |');
console.log('|---|---:|---|---|');
console.log(
  `| First load: the ${load.files.length} files gzipped (level 9), summed | ${mb(totalGzip)} ` +
    `(${mb(totalBytes)} uncompressed) | at most ${mb(goals.gzipBytes)} | ${verdict(totalGzip <= goals.gzipBytes)} |`,
);
console.log(
  `| Navigation to ready, fresh tab, browser cache disabled (median; runs: ${runsOf(load.times)} ms) | ` +
    `${ms(median(load.times))} | | |`,
);
for (const { photo, page, native } of converted) {
  const ratio = median(page) / median(native);
  console.log(
    `| ${identify(photo)}: drop to view drawn (median; runs: ${runsOf(page)} ms) against korvel_picture's wall ` +
      `time (${runsOf(native)} ms) | ${ms(median(page))} against ${ms(median(native))}: **${ratio.toFixed(2)}x** | ` +
      `at most ${goals.ratioToNative}x | ${verdict(ratio <= goals.ratioToNative)} |`,
  );
}
for (const { box, times } of redrawn) {
  const value = median(times);
  const met = verdict(value <= goals.redrawMs);
  console.log(
    `| Redraw after toggling \`${box}\`, nothing to convert (median of ${toggles}; slowest ` +
      `${ms(Math.max(...times))}) | ${ms(value)} | at most ${goals.redrawMs} ms | ${met} |`,
  );
}

console.log();
console.log('Files of the first load:');
console.log();
console.log('| File | Bytes | Gzipped (level 9) |');
console.log('|---|---:|---:|');
for (const file of load.files) console.log(`| ${file.name} | ${file.bytes} | ${file.gzipped} |`);

console.log();
console.log('Where a drop\'s time goes (medians, ms):');
console.log();
console.log(
  '| Photograph | Drop to view drawn | File read in the page | The drop judged in the worker, its bytes and ' +
    'conversion | The conversion in WebAssembly | The TV composed and back to the page | Put in the canvas | ' +
    'korvel_picture wall | CPU |',
);
console.log('|---|---:|---:|---:|---:|---:|---:|---:|---:|');
for (const { photo, page, native, nativeCpu, parts } of converted) {
  const cells = [page, parts.read, parts.files, parts.convert, parts.back, parts.draw, native, nativeCpu];
  // The page's clock is coarsened a little, so that a span of nearly nothing can come out below zero.
  const figures = cells.map((values) => Math.max(0, median(values)).toFixed(0));
  console.log(`| ${path.basename(photo)} | ${figures.join(' | ')} |`);
}
console.log();
console.log('The module alone, called in the worker (medians, ms):');
console.log();
console.log(
  '| Photograph | Write into its file system | Kind told and converted | TV composed from the conversion |',
);
console.log('|---|---:|---:|---:|');
for (const { photo, alone } of converted) {
  const cells = [alone.write, alone.take, alone.view];
  console.log(`| ${path.basename(photo)} | ${cells.map((values) => median(values).toFixed(0)).join(' | ')} |`);
}
console.log();
for (const { box, inWorker } of redrawn) {
  const call = ms(median(inWorker));
  console.log(`Toggling \`${box}\`: the worker's call (message to answer) takes ${call} of it (median).`);
}
