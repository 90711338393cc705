// Where a download link saves nothing, the file is offered through the system's share sheet instead: iOS ignores
// the download attribute in a page started from the home screen (navigator.standalone, which only iOS has).
export function offerShare(report, bytes, name, label) {
  const file = new File([bytes], name, { type: 'application/octet-stream' });
  if (navigator.standalone !== true || !navigator.canShare?.({ files: [file] })) return;
  const button = document.createElement('button');
  button.type = 'button';
  button.id = 'share';
  button.textContent = label;
  // The share sheet opens only on the user's own press.
  button.addEventListener('click', () => navigator.share({ files: [file] }).catch(() => {}));
  report.append('\n', button);
}
