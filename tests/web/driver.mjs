// Driving the browser build in Debian's Chromium: a loopback server for build-web/, a browser
// with a profile of its own, and waits on the game's own state (tb_probe: what is shown, where
// a tap on it lands) instead of sleeps. Used by the end-to-end test, the screenshots and the
// frame-time benchmark.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, '../..');
export const limitMs = 90000;

export function fail(message) {
  throw new Error(message);
}

export function startServer(buildDir) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(root, 'tools/web/serve.py'), '--dir', buildDir, '--port', '0'],
                         { stdio: ['ignore', 'pipe', 'inherit'] });
    server.on('error', reject);
    server.stdout.on('data', (chunk) => {
      const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(String(chunk));
      if (m) resolve({ server, url: `http://127.0.0.1:${m[1]}/` });
    });
    server.on('exit', (code) => reject(new Error(`the web server stopped (exit ${code})`)));
  });
}

// Polls fn in the page until it returns {ok: true, ...}; fails naming `what` after the limit.
export async function until(page, fn, arg, what, ms = limitMs) {
  const start = Date.now();
  let last;
  while (Date.now() - start < ms) {
    last = await page.evaluate(fn, arg);
    if (last && last.ok) return last;
    await new Promise((r) => setTimeout(r, 100));
  }
  fail(`timed out after ${ms / 1000} s waiting for ${what} (last: ${JSON.stringify(last)})`);
}

export function probe(p) {
  if (!window.Module || !Module.tbStarted) return { ok: false, why: 'the game has not started' };
  const a = JSON.parse(Module.ccall('tb_probe', 'string', ['string'], [p]));
  const c = Module.canvas.getBoundingClientRect();
  a.ok = !!a.tap;
  if (a.tap) a.css = [c.left + (a.tap[0] * c.width) / a.screen[0], c.top + (a.tap[1] * c.height) / a.screen[1]];
  return a;
}

// Taps the object at a path of names once it is shown, reachable and has stopped moving.
export async function tap(page, p) {
  let before = await until(page, probe, p, `'${p}' to be shown where a tap reaches it`);
  for (;;) {
    await new Promise((r) => setTimeout(r, 250));
    const now = await until(page, probe, p, `'${p}' to be shown where a tap reaches it`);
    if (Math.abs(now.css[0] - before.css[0]) < 1 && Math.abs(now.css[1] - before.css[1]) < 1) break;
    before = now;
  }
  // A phone-sized page is touched, a desktop one clicked.
  if (page.viewport() && page.viewport().hasTouch) await page.touchscreen.tap(before.css[0], before.css[1]);
  else await page.mouse.click(before.css[0], before.css[1]);
  if (process.env.TB_WEB_VERBOSE) console.log(`tapped ${p}`);
}

// Waits until a tap would reach the object at a path (shown, on screen, nothing over it).
export async function reachable(page, p) {
  await until(page, probe, p, `'${p}' to be shown where a tap reaches it`);
}

export async function shown(page, p) {
  await until(page, (q) => {
    if (!window.Module || !Module.tbStarted) return { ok: false };
    const a = JSON.parse(Module.ccall('tb_probe', 'string', ['string'], [q]));
    return { ok: !!a.shown, ...a };
  }, p, `'${p}' to be shown`);
}

export async function open(page, url) {
  const t0 = Date.now();
  await page.goto(url);
  await until(page, () => ({ ok: !!(window.Module && Module.tbStarted) }), null, 'the game to start');
  // The cover asks for a tap (the gesture sound needs) once the game runs behind it.
  await page.waitForFunction(() => /Tap to start/.test(document.getElementById('status').textContent),
                             { timeout: limitMs });
  if (page.viewport() && page.viewport().hasTouch) await page.touchscreen.tap(10, 10);
  else await page.mouse.click(10, 10);
  await until(page, () => ({ ok: document.getElementById('cover').style.display === 'none' }), null,
              'the cover to go after a tap');
  return Date.now() - t0;
}

// A browser with a fresh profile (its own IndexedDB); close() also removes the profile.
export async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tb-web-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio'],
  });
  return {
    browser,
    close: async () => {
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// The text of an object's label or field once it has one.
export async function textOf(page, p) {
  const a = await until(page, (q) => {
    if (!window.Module || !Module.tbStarted) return { ok: false };
    const r = JSON.parse(Module.ccall('tb_probe', 'string', ['string'], [q]));
    return { ok: r.text !== undefined && r.text.length > 0, ...r };
  }, p, `'${p}' to show a text`);
  return a.text;
}

// Waits until every picture asked for is in place, three looks in a row (for screenshots).
export async function settled(page) {
  for (let quiet = 0; quiet < 3;) {
    const a = await until(page, () => {
      const r = JSON.parse(Module.ccall('tb_probe', 'string', ['string'], ['']));
      return { ok: r.pendingArt === 0, pending: r.pendingArt };
    }, null, 'the pictures on screen to arrive');
    quiet = a.ok ? quiet + 1 : 0;
    await new Promise((r) => setTimeout(r, 200));
  }
}
