// The page: it draws what the worker answers and wires the controls to it. What a file is, what a typed position
// comes to, what the TV shows and what the tool writes are all decided by the C++ in the worker.
import { offerShare } from './share.js';
import { startWorker } from './start_worker.js';

const worker = startWorker();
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
const page = {
  language: 'en',
  texts: {},
  elf: '',
  picture: '',
  font: '',
  hexX: '',
  hexY: '',
};

worker.onmessage = (event) => {
  const { id, result, error, progress } = event.data;
  if (progress !== undefined) {
    $('progress').hidden = !progress;
    $('progress-text').hidden = !progress;
    return;
  }
  const call = pending.get(id);
  pending.delete(id);
  if (error) call.reject(new Error(error));
  else call.resolve(result);
};

// The separator the user's locale writes in a decimal number, whatever the page's language, as the window takes
// it from the system.
function decimalSeparator() {
  const parts = new Intl.NumberFormat(navigator.language).formatToParts(1.5);
  return parts.find((part) => part.type === 'decimal')?.value ?? '.';
}

function request() {
  return {
    language: page.language,
    elf: page.elf,
    picture: page.picture,
    font: page.font,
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
  for (const element of document.querySelectorAll('[data-text]')) {
    const text = page.texts[element.dataset.text];
    if (text !== undefined) element.textContent = text;
  }
  for (const element of document.querySelectorAll('[data-empty]')) {
    element.textContent = page[element.id.replace('-name', '')] || page.texts[element.dataset.empty];
  }
  document.title = page.texts.title;
  $('version').textContent = page.texts.versionNumber;
}

async function setLanguage(language) {
  page.language = language;
  const { texts, defaults } = await call('texts', { language });
  page.texts = texts;
  page.defaults = defaults;
  showTexts();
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
  const report = view.elfReport;
  $('elf-holds').hidden = !report;
  $('elf-report').hidden = !report;
  $('elf-report').textContent = report ? report.join('\n') : '';
}

function showReport(text, kind) {
  const report = $('report');
  for (const link of report.querySelectorAll('a')) URL.revokeObjectURL(link.href);
  report.textContent = text;
  report.dataset.kind = kind;
}

async function takeFiles(fileList) {
  const files = await Promise.all(
    [...fileList].map(async (file) => ({ name: file.name, bytes: await file.arrayBuffer() })),
  );
  if (files.length === 0) return;
  const answer = await call('files', { files, language: page.language });
  if (answer.refused) {
    showReport(answer.refused, 'warning');
    settled();
    return;
  }
  for (const { name, kind } of answer.assigned) {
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
  showTexts();
  showReport('', '');
  await refreshView();
}

async function positionTyped(axis) {
  const box = $(`txt${axis}dec`);
  const entry = await call('position', { text: box.value, separator: decimalSeparator() });
  if (entry.replacement !== null) box.value = entry.replacement;
  if (entry.value === null) return;
  $(`txt${axis}hex`).textContent = entry.hex;
  $(`sld${axis.toUpperCase()}`).value = entry.value;
  page[axis === 'x' ? 'hexX' : 'hexY'] = entry.hex;
}

async function applyDefault(position) {
  $('txtxdec').value = position.x;
  $('txtydec').value = position.y;
  await Promise.all([positionTyped('x'), positionTyped('y')]);
}

async function patchClicked() {
  showReport('', 'running');
  const result = await call('patch', { request: request() });
  if (result.refusal) {
    showReport(result.refusal, 'stop');
    return;
  }
  const kind = result.bytes ? (result.warning ? 'warning' : 'done') : 'stop';
  showReport([result.status, result.report].filter(Boolean).join('\n\n'), kind);
  if (result.bytes) {
    // The link stays in the report, for a browser that asks before a second download from the same page.
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([result.bytes], { type: 'application/octet-stream' }));
    link.download = result.name;
    link.textContent = result.name;
    $('report').append('\n', link);
    link.click();
    offerShare($('report'), result.bytes, result.name, page.texts.share);
  }
}

function wire() {
  $('cmdLang').addEventListener('click', async () => {
    await setLanguage(page.language === 'en' ? 'it' : 'en');
    await refreshView();
  });
  for (const slot of ['elf', 'picture', 'font']) {
    $(`choose-${slot}`).addEventListener('click', () => $(`pick-${slot}`).click());
    $(`pick-${slot}`).addEventListener('change', async (event) => {
      await takeFiles(event.target.files);
      event.target.value = '';
    });
  }
  for (const id of ['chkbmp', 'chkfont', 'fit', 'dither', 'size']) $(id).addEventListener('change', refreshView);
  for (const axis of ['x', 'y']) {
    $(`txt${axis}dec`).addEventListener('input', () => positionTyped(axis));
    $(`sld${axis.toUpperCase()}`).addEventListener('input', (event) => {
      $(`txt${axis}dec`).value = event.target.value;
      positionTyped(axis);
    });
  }
  $('cmdPAL').addEventListener('click', () => applyDefault(page.defaults.pal));
  $('cmdNTSC').addEventListener('click', () => applyDefault(page.defaults.ntsc));
  $('cmdpatch').addEventListener('click', patchClicked);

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
}

async function start() {
  wire();
  await setLanguage('en');
  await applyDefault(page.defaults.pal);
  await refreshView();
  document.body.dataset.ready = 'true';
}

start();
