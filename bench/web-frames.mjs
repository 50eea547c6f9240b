// Frame times of the browser build in Debian's Chromium (WebGL through its software GL when the
// machine has no GPU): how long after navigation the game runs and the home screen can be
// tapped, the editor left alone (the idle cost), and the editor while items are put on one
// after another (every frame redraws).
//   node bench/web-frames.mjs [BUILD_DIR] [RUNS]      (cd tests/web && npm ci, once)
import path from 'node:path';
import { launch, reachable, root, settled, startServer, tap } from '../tests/web/driver.mjs';

const buildDir = path.resolve(process.argv[2] || path.join(root, 'build-web'));
const runs = +(process.argv[3] || 3);
const pause = (ms) => new Promise((r) => setTimeout(r, ms));

async function window(page, ms, during) {
  await page.evaluate(() => { Module.tbFrames = { count: 0, totalMs: 0, worstMs: 0, over: 0 }; });
  const t0 = Date.now();
  if (during) await during(); else await pause(ms);
  const f = await page.evaluate(() => Module.tbFrames);
  const seconds = (Date.now() - t0) / 1000;
  return `${f.count} frames in ${seconds.toFixed(1)} s, mean ${(f.totalMs / f.count).toFixed(2)} ms, ` +
         `worst ${f.worstMs.toFixed(1)} ms, ${f.over} over 16.7 ms`;
}

const { server, url } = await startServer(buildDir);
for (let run = 1; run <= runs; ++run) {
  const { browser, close } = await launch();
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1280, height: 720 });
    const t0 = Date.now();
    await page.goto(url + '?offline');
    await page.waitForFunction(() => window.Module && Module.tbStarted, { timeout: 90000, polling: 20 });
    const started = Date.now() - t0;
    await page.waitForFunction(() => /Tap to start/.test(document.getElementById('status').textContent));
    await page.mouse.click(10, 10);
    await reachable(page, 'Female');
    const home = Date.now() - t0;
    console.log(`run ${run}: the game runs ${started} ms after navigation; the home screen can be tapped ` +
                `after ${home} ms (its loading screen plays first)`);
    await settled(page);
    console.log(`run ${run}: home screen idle: ${await window(page, 5000)}`);
    await tap(page, 'Female');
    await tap(page, 'TatorialClose');
    await tap(page, 'Category2');
    await tap(page, 'Bar1_2/Item3');
    await settled(page);
    console.log(`run ${run}: editor idle: ${await window(page, 5000)}`);
    const items = [2, 3, 1, 2, 3, 1, 2, 3];
    console.log(`run ${run}: editor, an item a tap: ${await window(page, 0, async () => {
      for (const i of items) { await tap(page, `Bar1_2/Item${i}`); await pause(300); }
    })}`);
  } finally {
    await close();
  }
}
server.kill();
