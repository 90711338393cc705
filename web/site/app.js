// The page: it draws what the worker answers and wires the controls to it. What a file is, what a typed position
// comes to, which language the page speaks, what the TV shows and what the tool writes are all decided by the
// C++ in the worker; its words, written from the same C++ table, are here before the worker's module loads.
import { offerShare } from './share.js';
import { startWorker } from './start_worker.js';
import { words } from './words.js';

let worker;
const pending = new Map();
let nextCall = 0;

function call(op, args = {}) {
  const id = nextCall++;
  return new Promise((resolve, reject) => {
    pending.set(id, { resolve, reject });
    worker.postMessage({ id, op, args });
  });
}

const $ = (id) => document.getElementById(id);
const kKeptLanguage = 'korvel-language';
const page = {
  language: 'en',
  texts: {},
  elf: '',
  picture: '',
  font: '',
  hexX: '',
  hexY: '',
  // The latest words said in both languages, said again when the language changes.
  taken: null,
  report: null,
  // The patched ELF of the latest Patch, while no input or option has changed since; its view is shown when
  // showPatched is set.
  patched: '',
  showPatched: false,
};

function answered(event) {
  const { id, result, error, progress, failed } = event.data;
  if (failed) {
    stopped('moduleFailed');
    return;
  }
  if (progress !== undefined) {
    $('progress').hidden = !progress;
    $('progress-text').hidden = !progress;
    return;
  }
  const call = pending.get(id);
  pending.delete(id);
  if (error) call.reject(new Error(error));
  else call.resolve(result);
}

// The separator the user's locale writes in a decimal number, whatever the page's language, as the window takes
// it from the system. A browser may give a language tag that Intl does not take: then its own default locale.
function decimalSeparator() {
  let format;
  try {
    format = new Intl.NumberFormat(navigator.languages);
  } catch {
    format = new Intl.NumberFormat();
  }
  return format.formatToParts(1.5).find((part) => part.type === 'decimal')?.value ?? '.';
}

// A kept choice, where the browser keeps anything for the page at all.
function keptLanguage() {
  try {
    return localStorage.getItem(kKeptLanguage) ?? '';
  } catch {
    return '';
  }
}
function keepLanguage(language) {
  try {
    localStorage.setItem(kKeptLanguage, language);
  } catch {
    // Private modes may refuse: the choice then lasts until the page closes.
  }
}

function request() {
  return {
    language: page.language,
    elf: page.elf,
    picture: page.picture,
    font: page.font,
    patched: page.showPatched ? page.patched : '',
    ntsc: $('chkntsc').checked,
    delay: $('chkdelay').checked,
    position: $('chkposition').checked,
    image: $('chkbmp').checked,
    fontChange: $('chkfont').checked,
    hexX: page.hexX,
    hexY: page.hexY,
    fit: $('fit').value,
    dither: $('dither').checked,
    size: Number.parseInt($('size').value, 10) || 0,
  };
}

function showTexts() {
  document.documentElement.lang = page.language;
  document.documentElement.dataset.words = '';
  for (const element of document.querySelectorAll('[data-text]')) {
    const text = page.texts[element.dataset.text];
    if (text !== undefined) element.textContent = text;
  }
  for (const element of document.querySelectorAll('[data-empty]')) {
    element.textContent = page[element.id.replace('-name', '')] || page.texts[element.dataset.empty];
  }
  document.title = page.texts.title;
  document.querySelector('meta[name="description"]').content = page.texts.description;
  $('version').textContent = page.texts.versionNumber;
  $('taken').textContent = page.taken?.[page.language] ?? '';
  showReport();
  showWhichElf();
}

function setLanguage(language) {
  page.language = language;
  page.texts = words[language];
  showTexts();
}

// The language for the words shown while the module loads: the kept choice, else the first of the browser's
// languages that the page speaks. The module's rule, the same, decides once it has loaded.
function languageBeforeModule() {
  const kept = keptLanguage();
  if (words[kept]) return kept;
  const primary = (tag) => String(tag).split(/[-_]/)[0].toLowerCase();
  return [...(navigator.languages ?? [])].map(primary).find((language) => words[language]) ?? 'en';
}

// The page cannot start: said in words where the loading state was.
function stopped(reason) {
  $('loading').hidden = true;
  $('loading-text').textContent = page.texts[reason];
  $('loading-text').dataset.text = reason;
  document.body.removeAttribute('aria-busy');
  document.body.dataset.ready = 'failed';
}

// Counts each time the page has finished answering the user: the view drawn or the files refused.
function settled() {
  document.body.dataset.settled = String(Number(document.body.dataset.settled || 0) + 1);
}

// Only the newest view is drawn: a view asked for while another is made replaces the one waiting.
let viewWanted = false;
let viewRunning = false;
async function refreshView() {
  viewWanted = true;
  if (viewRunning) return;
  viewRunning = true;
  while (viewWanted) {
    viewWanted = false;
    const view = await call('screen', { request: request() });
    drawView(view);
  }
  viewRunning = false;
  settled();
}

function drawView(view) {
  const canvas = $('screen');
  const context = canvas.getContext('2d');
  if (view.rgba) {
    context.putImageData(new ImageData(new Uint8ClampedArray(view.rgba.buffer), view.width, view.height), 0, 0);
  } else {
    context.clearRect(0, 0, canvas.width, canvas.height);
  }
  $('note').textContent = view.note;
  $('note-details').hidden = !view.noteDetails;
  $('note-lines').textContent = view.noteDetails ?? '';
  const report = view.elfReport;
  $('elf-holds').hidden = !report;
  $('elf-report').hidden = !report;
  $('elf-report').textContent = report ? report.join('\n') : '';
}

// Which ELF the view and "What the ELF holds" describe, and the switch between the source's and the patched one's.
function showWhichElf() {
  const toggle = $('show-patched');
  toggle.hidden = !page.patched;
  toggle.setAttribute('aria-pressed', String(page.showPatched));
  const shown = page.showPatched ? page.patched : page.elf;
  const said = page.texts[page.showPatched ? 'viewOfPatched' : 'viewOfSource'] ?? '';
  $('view-of').textContent = page.patched && shown ? said.replace('{file}', shown) : '';
}

// The report of the latest Patch: its sentence, the tool's own lines on demand and the patched ELF's download.
function showReport() {
  const report = page.report;
  $('report').dataset.kind = report?.kind ?? '';
  const sentences = [report?.status, report?.text].map((said) => said?.[page.language]).filter(Boolean);
  $('report-text').textContent = sentences.join('\n\n');
  const details = report?.details?.[page.language];
  $('report-details').hidden = !details;
  $('report-lines').textContent = details ?? '';
}

function setReport(report) {
  for (const link of $('report-download').querySelectorAll('a')) URL.revokeObjectURL(link.href);
  $('report-download').replaceChildren();
  page.report = report;
  showReport();
}

// A changed input or option: the result of an earlier Patch is no longer what the page shows, so its download
// and its view go.
function withdrawResult() {
  const showing = page.showPatched;
  if (page.report) setReport(null);
  page.patched = '';
  page.showPatched = false;
  showWhichElf();
  if (showing) refreshView();
}

async function takeFiles(fileList) {
  const files = await Promise.all(
    [...fileList].map(async (file) => ({ name: file.name, bytes: await file.arrayBuffer() })),
  );
  if (files.length === 0) return;
  const answer = await call('files', { files, request: request() });
  page.taken = answer.notes;
  for (const { name, kind } of answer.taken) {
    if (kind === 'elf') page.elf = name;
    if (kind === 'picture') {
      page.picture = name;
      $('chkbmp').checked = true;
    }
    if (kind === 'font') {
      page.font = name;
      $('chkfont').checked = true;
    }
  }
  if (answer.taken.length > 0) withdrawResult();
  showTexts();
  await refreshView();
}

// Each box of an axis takes what the user types by the page's rule: a good value moves the other box and the
// slider; a text that is no position is marked with its reason, and the last good value stays in force. The
// worker answers in turn, so the answer to the newest text is the one that stays.
async function positionTyped(axis, box) {
  const element = $(`txt${axis}${box}`);
  const typed = element.value;
  const entry =
    box === 'dec'
      ? await call('position', { text: typed, separator: decimalSeparator(), language: page.language })
      : await call('hexPosition', { text: typed, language: page.language });
  const good = entry.value !== null;
  if (good) element.removeAttribute('aria-invalid');
  else element.setAttribute('aria-invalid', 'true');
  $(`txt${axis}${box}-reason`).textContent = entry.reason;
  if (!good) return;
  const other = box === 'dec' ? 'hex' : 'dec';
  $(`txt${axis}${other}`).value = box === 'dec' ? entry.hex : entry.decimal;
  $(`txt${axis}${other}`).removeAttribute('aria-invalid');
  $(`txt${axis}${other}-reason`).textContent = '';
  $(`sld${axis.toUpperCase()}`).value = entry.value;
  const key = axis === 'x' ? 'hexX' : 'hexY';
  if (page[key] !== entry.hex && page[key] !== '') withdrawResult();
  page[key] = entry.hex;
}

// The reasons beside the boxes are said again in the language now shown.
async function positionsAgain() {
  const marked = [];
  for (const axis of ['x', 'y']) {
    for (const box of ['dec', 'hex']) {
      if ($(`txt${axis}${box}`).hasAttribute('aria-invalid')) marked.push(positionTyped(axis, box));
    }
  }
  await Promise.all(marked);
}

async function applyDefault(position) {
  $('txtxdec').value = position.x;
  $('txtydec').value = position.y;
  await Promise.all([positionTyped('x', 'dec'), positionTyped('y', 'dec')]);
}

async function patchClicked() {
  setReport({ kind: 'running' });
  const result = await call('patch', { request: request() });
  if (result.refusal) {
    setReport({ kind: 'stop', text: result.refusal });
    return;
  }
  const kind = result.bytes ? (result.warning ? 'warning' : 'done') : 'stop';
  setReport({ kind, status: result.status, text: result.report, details: result.details });
  if (!result.bytes) return;
  // The link stays in the report, for a browser that asks before a second download from the same page.
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([result.bytes], { type: 'application/octet-stream' }));
  link.download = result.name;
  link.textContent = result.name;
  $('report-download').append(link);
  link.click();
  offerShare($('report-download'), result.bytes, result.name, page.texts.share);
  page.patched = result.name;
  page.showPatched = true;
  showWhichElf();
  await refreshView();
}

// A change of an input or option: the earlier result goes, and the view follows.
async function changed() {
  withdrawResult();
  await refreshView();
}

// Files pasted are taken as files dropped; a text pasted into a box stays the box's.
function pasted(event) {
  const files = [...(event.clipboardData?.files ?? [])];
  if (files.length === 0) return;
  event.preventDefault();
  takeFiles(files);
}

function wire() {
  $('cmdLang').addEventListener('click', async () => {
    const language = page.language === 'en' ? 'it' : 'en';
    keepLanguage(language);
    setLanguage(language);
    await positionsAgain();
    await refreshView();
  });
  for (const slot of ['elf', 'picture', 'font']) {
    $(`choose-${slot}`).addEventListener('click', () => $(`pick-${slot}`).click());
    $(`pick-${slot}`).addEventListener('change', async (event) => {
      await takeFiles(event.target.files);
      event.target.value = '';
    });
  }
  for (const id of ['chkbmp', 'chkfont', 'fit', 'dither', 'size']) $(id).addEventListener('change', changed);
  for (const id of ['chkntsc', 'chkdelay', 'chkposition']) $(id).addEventListener('change', withdrawResult);
  for (const axis of ['x', 'y']) {
    for (const box of ['dec', 'hex']) $(`txt${axis}${box}`).addEventListener('input', () => positionTyped(axis, box));
    $(`sld${axis.toUpperCase()}`).addEventListener('input', (event) => {
      $(`txt${axis}dec`).value = event.target.value;
      positionTyped(axis, 'dec');
    });
  }
  $('cmdPAL').addEventListener('click', () => applyDefault(page.defaults.pal));
  $('cmdNTSC').addEventListener('click', () => applyDefault(page.defaults.ntsc));
  $('cmdpatch').addEventListener('click', patchClicked);
  $('show-patched').addEventListener('click', async () => {
    page.showPatched = !page.showPatched;
    showWhichElf();
    await refreshView();
  });

  document.addEventListener('dragover', (event) => {
    event.preventDefault();
    document.body.classList.add('dragging');
  });
  document.addEventListener('dragleave', () => document.body.classList.remove('dragging'));
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    document.body.classList.remove('dragging');
    takeFiles(event.dataTransfer.files);
  });
  document.addEventListener('paste', pasted);
}

async function start() {
  setLanguage(languageBeforeModule());
  if (typeof WebAssembly !== 'object') {
    stopped('noWebAssembly');
    return;
  }
  worker = startWorker();
  worker.onmessage = answered;
  worker.onerror = () => stopped('moduleFailed');
  wire();
  setLanguage(await call('language', { kept: keptLanguage(), tags: [...(navigator.languages ?? [])].map(String) }));
  page.defaults = await call('defaults');
  await applyDefault(page.defaults.pal);
  await refreshView();
  $('start').hidden = true;
  $('cmdLang').disabled = false;
  document.body.removeAttribute('aria-busy');
  document.body.dataset.ready = 'true';
}

start();
