// The main job driven from inside the page, so that it runs alike in every engine and from file:// as from a
// server: the sample's ELF, picture and font given to the three pickers, every change ticked, Patch pressed and
// the patched ELF's bytes read from what the page offers for download. Only the browser's own save is left out
// (the page's link is kept from starting it), as a browser reached through WebDriver has no download folder to
// look in.
import { readFileSync } from 'node:fs';
import path from 'node:path';

function waitReady() {
  return new Promise((resolve) => {
    const look = () => (document.body?.dataset.ready === 'true' ? resolve() : setTimeout(look, 20));
    look();
  });
}

async function give(slot, name, base64) {
  const settled = () => Number(document.body.dataset.settled || 0);
  const before = settled();
  const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
  const transfer = new DataTransfer();
  transfer.items.add(new File([bytes], name));
  const input = document.getElementById(`pick-${slot}`);
  input.files = transfer.files;
  input.dispatchEvent(new Event('change', { bubbles: true }));
  while (settled() <= before) await new Promise((resolve) => setTimeout(resolve, 20));
}

async function tickAndPatch(changes) {
  const made = new Map();
  const createObjectURL = URL.createObjectURL;
  URL.createObjectURL = (object) => {
    const url = createObjectURL(object);
    made.set(url, object);
    return url;
  };
  HTMLAnchorElement.prototype.click = function () {};
  for (const id of changes) document.getElementById(id).click();
  const report = document.getElementById('report');
  report.dataset.kind = 'waiting';
  document.getElementById('cmdpatch').click();
  while (['waiting', 'running'].includes(report.dataset.kind)) await new Promise((resolve) => setTimeout(resolve, 20));
  const link = report.querySelector('a[download]');
  if (!link) return { kind: report.dataset.kind, report: report.textContent };
  const bytes = new Uint8Array(await made.get(link.href).arrayBuffer());
  let binary = '';
  for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return { kind: report.dataset.kind, report: report.textContent, name: link.download, base64: btoa(binary) };
}

export const kChanges = ['chkntsc', 'chkdelay', 'chkposition'];
// What the native programs are given for the same job: the three ticked changes and the default position.
export const kNativeOptions = ['/N', '/R', '/P', '82,5A'];

// Runs the job in the engine's page, opened and loading; gives the download's name, bytes and the report.
export async function patchThroughPage(engine, { elf, picture, font }) {
  await engine.evaluate(waitReady);
  for (const [slot, file] of [['elf', elf], ['picture', picture], ['font', font]]) {
    await engine.evaluate(give, slot, path.basename(file), readFileSync(file).toString('base64'));
  }
  const result = await engine.evaluate(tickAndPatch, kChanges);
  return { ...result, bytes: result.base64 && Buffer.from(result.base64, 'base64') };
}
