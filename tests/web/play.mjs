// The browser build played end to end in Debian's Chromium: the home screen, the female
// character, the tutorial closed, an item put on, the character saved under a name; then the
// page reloaded (a new visit: the saved data must come back from IndexedDB) and the character
// found in the gallery.
//   node play.mjs [BUILD_DIR]       (default: ../../build-web)
// Every wait is on the game's own state, with generous limits, and a failure names what it
// waited for. The page is served on loopback and opened with offline settings.
import path from 'node:path';
import { fail, launch, open, reachable, root, shown, startServer, tap, textOf, until } from './driver.mjs';

const buildDir = path.resolve(process.argv[2] || path.join(root, 'build-web'));
const name = 'WebKeep';

const { server, url } = await startServer(buildDir);
const { browser, close } = await launch();
let failed = false;
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 720 });
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => { if (process.env.TB_WEB_VERBOSE) console.log('[page]', m.text()); });
  const game = url + '?offline';

  const started = Date.now();
  await open(page, game);
  await reachable(page, 'Female');
  console.log(`play: the home screen ${Date.now() - started} ms after navigation`);
  await tap(page, 'Female');
  await tap(page, 'TatorialClose');
  await tap(page, 'Category2');
  await tap(page, 'Bar1_2/Item3');
  await tap(page, 'SaveCharacter');
  await tap(page, 'NameInput');
  await page.keyboard.type(name, { delay: 30 });
  await tap(page, 'SaveName');
  await shown(page, 'saved');
  // The save is copied to IndexedDB as it is committed; the reload is a new visit.
  await until(page, () => ({ ok: Module.tbSyncs > 0 && !Module.tbPersisting, syncs: Module.tbSyncs }), null,
              'the saved data to reach IndexedDB');
  console.log(`play: saved as ${name}`);

  await open(page, game);
  await tap(page, 'GalleryButton');
  const saved = await textOf(page, 'Slot0/Name');
  if (saved !== name) fail(`the gallery's first character is '${saved}', expected '${name}'`);
  console.log(`play: after the reload the gallery shows ${saved}`);
  if (errors.length) fail('the page reported errors: ' + errors.join('; '));
} catch (e) {
  failed = true;
  console.error(`play: FAILED: ${e.message}`);
} finally {
  await close();
  server.kill();
}
process.exit(failed ? 1 : 0);
