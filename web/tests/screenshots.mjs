// Takes the README's pictures of the page, at a desktop's size and a phone's (390x844): the bundled sample's
// ELF, its picture and DejaVu Sans dropped on the page, every change ticked.
//   node web/tests/screenshots.mjs FOLDER     with KORVEL_WEB_SITE and KORVEL_NATIVE_BIN set as for the tests
import path from 'node:path';
import { Session, sample, dejaVuSans } from './session.mjs';

const folder = process.argv[2];
const files = sample();
const sizes = [
  { name: 'web-desktop.png', viewport: { width: 1280, height: 860 } },
  { name: 'web-phone.png', viewport: { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true } },
];
for (const { name, viewport } of sizes) {
  const session = await Session.open({ viewport });
  try {
    await session.drop([files.elf, files.picture, dejaVuSans]);
    for (const box of ['#chkntsc', '#chkdelay', '#chkposition']) await session.page.$eval(box, (element) => element.click());
    await session.page.screenshot({ path: path.join(folder, name), fullPage: name === 'web-desktop.png' });
  } finally {
    await session.close();
  }
}
