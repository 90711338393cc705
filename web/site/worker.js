// The page's worker: it holds the WebAssembly module and the user's files in the module's memory, and runs
// each call of the page in turn, so that a conversion never holds up the page.
import createKorvel from './korvel_web.js';

const kFiles = '/work';
const kDrop = '/drop';

// The decoders of the kinds the first visit does not need and the font converter, each a module of its own beside
// this one, loaded when the binding says a file needs it; the binding calls inModule while it converts such a file.
const modules = new Map();

// The module comes from the page, compiled there while it downloaded (start_worker.js), before any call. The
// loader makes no address for it of its own: the one-file page's worker comes from a blob, which has no folder.
let handed;
const given = new Promise((resolve) => {
  handed = resolve;
});

function instantiated(module) {
  if (!module) throw new Error('the page could not load its module');
  return createKorvel({
    locateFile: (file) => file,
    instantiateWasm: (imports, receive) => {
      WebAssembly.instantiate(module, imports).then(
        (instance) => receive(instance, module),
        () => self.postMessage({ failed: true }),
      );
      return {};
    },
  });
}

const ready = given.then(instantiated).then((korvel) => {
  korvel.FS.mkdir(kFiles);
  korvel.FS.mkdir(kDrop);
  korvel.FS.chdir(kFiles);
  korvel.inModule = (name, call, ...args) => {
    const module = modules.get(name);
    return module ? module[call](...args) : null;
  };
  return korvel;
});
// A module that does not load is told to the page, which says so in words.
ready.catch(() => self.postMessage({ failed: true }));

// A module that cannot be fetched leaves its files to the binding's refusal.
async function loadModules(korvel, names) {
  for (const name of names) {
    const module = korvel.moduleFor(name);
    if (!module || modules.has(module)) continue;
    try {
      const { default: createModule } = await import(`./${module}.js`);
      modules.set(module, await createModule());
    } catch {
      // The binding tells of the file when it is converted.
    }
  }
}

// A drop's files are classified in a folder of their own, so that a refused drop changes no file in use.
function stage(korvel, folder, files) {
  for (const file of files) korvel.FS.writeFile(`${folder}/${file.name}`, new Uint8Array(file.bytes));
}

function takeIn(korvel, names) {
  for (const name of names) korvel.FS.rename(`${kDrop}/${name}`, `${kFiles}/${name}`);
}

function clearDrop(korvel) {
  for (const name of korvel.FS.readdir(kDrop)) {
    if (name !== '.' && name !== '..') korvel.FS.unlink(`${kDrop}/${name}`);
  }
}

// The files are judged where they were given, so that one that is not taken changes no file in use.
function judge(korvel, names, request) {
  korvel.FS.chdir(kDrop);
  try {
    return korvel.takeDrop(names, request, kFiles);
  } finally {
    korvel.FS.chdir(kFiles);
  }
}

// A call that may first convert the request's picture or font tells the page while it does.
function whileConverting(korvel, request, progress, work) {
  if (korvel.needsConversion(request)) progress(true);
  try {
    return work();
  } finally {
    progress(false);
  }
}

const calls = {
  defaults: (korvel) => korvel.defaultPositions(),
  language: (korvel, { kept, tags }) => korvel.pageLanguage(kept, tags),
  position: (korvel, { text, separator, language }) => korvel.enterPosition(text, separator, language),
  hexPosition: (korvel, { text, language }) => korvel.enterHexPosition(text, language),
  // Dropped, pasted or picked files, each told apart by its content as the window's drop does.
  files: async (korvel, { files, request }, progress) => {
    clearDrop(korvel);
    stage(korvel, kDrop, files);
    progress(true);
    try {
      // Judging a picture or font converts it: the modules of the kinds given are loaded first.
      await loadModules(korvel, files.map((file) => `${kDrop}/${file.name}`));
      const answer = judge(korvel, files.map((file) => file.name), request);
      takeIn(korvel, answer.taken.map((file) => file.name));
      clearDrop(korvel);
      return answer;
    } finally {
      progress(false);
    }
  },
  screen: (korvel, { request }, progress) => whileConverting(korvel, request, progress, () => korvel.screen(request)),
  patch: (korvel, { request }, progress) => whileConverting(korvel, request, progress, () => korvel.patch(request)),
};

async function answer(event) {
  const { id, op, args } = event.data;
  const korvel = await ready;
  try {
    const result = await calls[op](korvel, args, (busy) => self.postMessage({ progress: busy }));
    const transfer = [result.rgba, result.bytes].filter(Boolean).map((array) => array.buffer);
    self.postMessage({ id, result }, transfer);
  } catch (error) {
    self.postMessage({ id, error: String(error) });
  }
}

// One call at a time, in the order the page made them, even while one waits for a module.
let lastCall = Promise.resolve();
self.onmessage = (event) => {
  if ('module' in event.data) handed(event.data.module);
  else lastCall = lastCall.then(() => answer(event));
};
