// Screenshots of the browser build for looking at it: the home screen, the editor with an
// outfit, the colour picker and the gallery, on a 1280 x 720 desktop page and on a 390 x 844
// phone held upright (touch, pixel ratio 3).
//   node shots.mjs OUT_DIR [BUILD_DIR]
import fs from 'node:fs';
import path from 'node:path';
import { launch, open, reachable, root, settled, shown, startServer, tap, until } from './driver.mjs';

const out = path.resolve(process.argv[2] || '/tmp/web-shots');
const buildDir = path.resolve(process.argv[3] || path.join(root, 'build-web'));
fs.mkdirSync(out, { recursive: true });
const sizes = [
  { tag: '1280x720', viewport: { width: 1280, height: 720 } },
  { tag: '390x844', viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true } },
  { tag: '844x390', viewport: { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
                                isLandscape: true } },
];
const only = process.env.TB_WEB_SIZES ? process.env.TB_WEB_SIZES.split(',') : null;

const { server, url } = await startServer(buildDir);
let failed = false;
for (const size of sizes) {
  if (only && !only.includes(size.tag)) continue;
  const { browser, close } = await launch();
  try {
    const page = await browser.newPage();
    await page.setViewport(size.viewport);
    page.on('pageerror', (e) => console.log(`[${size.tag}] page error: ${e.message}`));
    const shot = async (name) => {
      await settled(page);
      const file = path.join(out, `${name}-${size.tag}.png`);
      await page.screenshot({ path: file });
      console.log(`shots: ${file}`);
    };
    const game = url + '?offline';
    await open(page, game);
    await reachable(page, 'Female');
    await shot('home');
    await tap(page, 'Female');
    await tap(page, 'TatorialClose');
    await tap(page, 'Category2');
    await tap(page, 'Bar1_2/Item3');
    await tap(page, 'Category4');
    await tap(page, 'Bar1_4/Item3');
    await shot('editor');
    await tap(page, 'pickerButon');
    await shown(page, 'picker');
    await shot('picker');
    await tap(page, 'pickerButon');
    await tap(page, 'SaveCharacter');
    await tap(page, 'NameInput');
    await page.keyboard.type('Shot');
    await tap(page, 'SaveName');
    await shown(page, 'saved');
    await until(page, () => ({ ok: Module.tbSyncs > 0 && !Module.tbPersisting }), null, 'the save to be kept');
    await open(page, game);
    await tap(page, 'GalleryButton');
    await shown(page, 'Slot0');
    await shot('gallery');
  } catch (e) {
    failed = true;
    console.error(`shots: ${size.tag}: ${e.message}`);
  } finally {
    await close();
  }
}
server.kill();
process.exit(failed ? 1 : 0);
