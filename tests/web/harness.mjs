// Shared by the browser tests and the web benchmark: serves the built site on 127.0.0.1, opens
// Debian's headless Chromium as a phone (390 x 844, device pixel ratio 3, touch), and reads what
// the page says.
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, '../..');
export const site = process.env.TIMBER_WEB_SITE || path.join(root, 'build/web/site');
export const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

export async function startServer() {
  const child = spawn('python3', [path.join(here, 'serve.py'), '--root', site, '--port', '0'],
                      { stdio: ['ignore', 'pipe', 'inherit'] });
  // The stream is read to its end, never closed early: a server writing into a closed pipe dies.
  let text = '';
  return new Promise((resolve, reject) => {
    child.stdout.on('data', (chunk) => {
      text += chunk;
      const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(text);
      if (m) resolve({ url: `http://127.0.0.1:${m[1]}/`, close: () => child.kill() });
    });
    child.on('exit', () => reject(new Error('the site server did not start: ' + text)));
  });
}

export function chromiumPath() {
  for (const p of [process.env.CHROMIUM, '/usr/bin/chromium', '/usr/bin/chromium-browser'])
    if (p && fs.existsSync(p)) return p;
  throw new Error('no Chromium found (apt-get install chromium)');
}

// A fresh profile each time: nothing stored by an earlier case is seen.
export async function launch({ profile } = {}) {
  const userDataDir = profile || fs.mkdtempSync(path.join(os.tmpdir(), 'timber-profile-'));
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(),
    headless: true,
    userDataDir,
    args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--autoplay-policy=no-user-gesture-required',
           '--disable-background-timer-throttling', '--disable-renderer-backgrounding', '--mute-audio'],
  });
  return { browser, userDataDir };
}

// Opens the game as a phone would; collects the console and every failed request.
export async function openGame(browser, url, query = '', prepare = null) {
  const page = await browser.newPage();
  if (prepare) await prepare(page);
  await page.emulate({ viewport: PHONE, userAgent: 'Mozilla/5.0 (Linux; Android 14) Mobile' });
  const log = { lines: [], errors: [], failed: [] };
  page.on('console', (m) => {
    const line = m.text();
    log.lines.push(line);
    if (m.type() === 'error') log.errors.push(line);
  });
  page.on('pageerror', (e) => log.errors.push(String(e)));
  page.on('requestfailed', (r) => log.failed.push(r.url() + ' ' + (r.failure()?.errorText || '')));
  page.on('response', (r) => { if (r.status() >= 400) log.failed.push(r.url() + ' ' + r.status()); });
  const started = Date.now();
  await page.goto(url + (query ? '?' + query : ''), { waitUntil: 'load' });
  return { page, log, started };
}

export async function waitForFirstFrame(page, timeoutMs = 60000) {
  await page.waitForFunction(() => window.Module && window.Module.timberPage && window.Module.timberPage.firstFrameAt,
                             { timeout: timeoutMs, polling: 50 });
  return page.evaluate(() => window.Module.timberPage.firstFrameAt);
}

// Waits until a console line matches; returns the match.
export async function waitForLine(log, pattern, timeoutMs = 120000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const line = log.lines.find((l) => pattern.test(l));
    if (line) return line;
    if (Date.now() > deadline) throw new Error(`no console line matched ${pattern} in ${timeoutMs} ms; last lines:\n` +
                                               log.lines.slice(-15).join('\n'));
    await new Promise((r) => setTimeout(r, 100));
  }
}

// Share of the screenshot's pixels that differ from its first one, as the window tests measure
// a picture: a blank or failed frame is about 0. The page decodes its own screenshot.
export async function variety(page, file) {
  const png = await page.screenshot({ type: 'png', path: file });
  await definePixels(page);
  return page.evaluate(async (b64) => {
    const { d } = await window.__timberPixels(b64);
    let differing = 0;
    for (let i = 0; i < d.length; i += 4)
      for (let k = 0; k < 3; ++k)
        if (Math.abs(d[i + k] - d[k]) > 12) { ++differing; break; }
    return differing / (d.length / 4);
  }, Buffer.from(png).toString('base64'));
}

// Waits until `predicate(state)` holds for the game's debug read-out.
export async function waitForState(page, predicate, timeoutMs = 60000) {
  const deadline = Date.now() + timeoutMs;
  let last = null;
  for (;;) {
    try { last = await gameState(page); } catch (e) { last = String(e); }
    if (typeof last === 'object' && predicate(last)) return last;
    if (Date.now() > deadline) throw new Error('the game never reached the state; last: ' + JSON.stringify(last).slice(0, 400));
    await new Promise((r) => setTimeout(r, 100));
  }
}

// Until the page has copied every write to the browser's storage.
export async function waitForStorage(page, timeoutMs = 30000) {
  await page.waitForFunction(() => !window.Module.timberPage.flushing(), { timeout: timeoutMs, polling: 50 });
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// A touch at CSS pixel (x, y) through the DevTools protocol, as a finger would.
// One DevTools session per page: the browser keeps the fingers down per session.
const sessions = new WeakMap();
export async function touch(page, type, points) {
  if (!sessions.has(page)) sessions.set(page, await page.createCDPSession());
  await sessions.get(page).send('Input.dispatchTouchEvent',
                                { type, touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: p.id ?? i })) });
}

// The game's debug read-out (app/page_debug.cpp) as an object.
export async function gameState(page) {
  return page.evaluate(() => JSON.parse(window.Module.UTF8ToString(window.Module._timber_debug_state())));
}

// Where the game's control `name` stands, in the page's CSS pixels, once it is on screen.
export async function controlAt(page, name, timeoutMs = 30000) {
  const state = await waitForState(page, (s) => s.controls && s.controls[name], timeoutMs);
  const dpr = await page.evaluate(() => window.devicePixelRatio);
  const [x, y] = state.controls[name];
  return { x: x / dpr, y: (state.screen[1] - y) / dpr };
}

// Compares two PNG pictures of the same size in the page: the share of pixels whose colour differs
// by more than `threshold` in some channel, and the mean difference of all channels.
export async function comparePictures(page, pngA, pngB, threshold = 48) {
  await definePixels(page);
  return page.evaluate(async (a, b, t) => {
    const [x, y] = [await window.__timberPixels(a), await window.__timberPixels(b)];
    if (x.w !== y.w || x.h !== y.h) return { sizes: [x.w, x.h, y.w, y.h] };
    let differing = 0, sum = 0;
    for (let i = 0; i < x.d.length; i += 4) {
      let worst = 0;
      for (let k = 0; k < 3; ++k) {
        const dk = Math.abs(x.d[i + k] - y.d[i + k]);
        sum += dk;
        worst = Math.max(worst, dk);
      }
      if (worst > t) ++differing;
    }
    const n = x.d.length / 4;
    return { differing: differing / n, mean: sum / (3 * n) };
  }, Buffer.from(pngA).toString('base64'), Buffer.from(pngB).toString('base64'), threshold);
}

// The page decodes a PNG (base64) into its RGBA pixels: { w, h, d }.
function definePixels(page) {
  return page.evaluate(() => {
    window.__timberPixels = async (b64) => {
      const img = await createImageBitmap(await (await fetch('data:image/png;base64,' + b64)).blob());
      const c = new OffscreenCanvas(img.width, img.height);
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      return { w: img.width, h: img.height, d: g.getImageData(0, 0, img.width, img.height).data };
    };
  });
}
