// The browser build's figures, printed as `name: value unit` lines: the site's transfer size (each
// file raw and as gzip sends it), the time from navigation to the first drawn frame, the frame
// time on a level in the browser (SwiftShader) against the native window (llvmpipe) on the same
// level in the same run, and the wasm memory after a career.
//   node bench/web_bench.mjs LEVEL CAREER_LEVELS NATIVE_BENCH_RENDER
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { controlAt, gameState, launch, openGame, site, sleep, startServer, touch, waitForFirstFrame, waitForLine,
         waitForState, waitForStorage } from '../tests/web/harness.mjs';

const level = Number(process.argv[2] || 1);
const careerLevels = Number(process.argv[3] || 10);
const nativeRender = process.argv[4];
const game = path.resolve(path.dirname(nativeRender || '.'), '../app/timber_dash');
const print = (name, value, unit) => console.log(`web_${name}: ${typeof value === 'number' ? +value.toFixed(2) : value} ${unit}`);
const median = (xs) => percentile(xs, 0.5);
function percentile(xs, p) {
  const s = [...xs].sort((a, b) => a - b);
  return s.length ? s[Math.min(s.length - 1, Math.floor(p * (s.length - 1) + 0.5))] : NaN;
}

// Transfer size: what a server sends with gzip.
let raw = 0, gz = 0;
for (const f of fs.readdirSync(site).sort()) {
  const bytes = fs.readFileSync(path.join(site, f));
  const z = zlib.gzipSync(bytes, { level: 9 }).length;
  raw += bytes.length;
  gz += z;
  print(`file_${f.replace(/[^a-z0-9]+/gi, '_')}_kib`, bytes.length / 1024, `KiB raw, ${(z / 1024).toFixed(1)} KiB gzip`);
}
print('site_raw_mib', raw / 1048576, 'MiB');
print('site_gzip_mib', gz / 1048576, 'MiB (goal <= 4)');

const server = await startServer();
try {
  // Navigation to the first drawn frame, from a fresh profile each time.
  const firsts = [];
  for (let i = 0; i < 3; ++i) {
    const { browser } = await launch();
    const { page } = await openGame(browser, server.url, '');
    firsts.push(await waitForFirstFrame(page, 60000));
    await browser.close();
  }
  print('first_frame_ms', median(firsts), `ms median of 3 (goal <= 2000; ${firsts.map((x) => x.toFixed(0)).join(', ')})`);

  // The same level as the native window, at its size (540 x 960, one pixel per CSS pixel).
  const browserMs = await browserFrames(level, 1);
  print('frame_ms_median', median(browserMs), `ms on level ${level}, ${browserMs.length} run frames, each to its last pixel drawn`);
  print('frame_ms_p99', percentile(browserMs, 0.99), 'ms');
  const cpuMs = await browserFrames(level, 2);
  print('frame_cpu_ms_median', median(cpuMs), 'ms, the frame\'s own work with its drawing left to the GPU process');
  print('frame_interval_ms_median', median(cpuMs.intervals), 'ms between the page\'s animation frames meanwhile (60 Hz is 16.7)');
  print('frame_interval_ms_p99', percentile(cpuMs.intervals, 0.99), 'ms');
  if (nativeRender && fs.existsSync(nativeRender)) {
    const out = spawnSync(nativeRender, [String(level)], { encoding: 'utf8' }).stdout;
    const native = Number((/^window_frame_ms_median: ([\d.]+)/m.exec(out) || [])[1]);
    print('native_frame_ms_median', native, `ms (the window on level ${level})`);
    print('frame_to_native_ratio', median(browserMs) / native, 'x (goal <= 1.5)');
  }

  // Memory after a career played by the bot in the browser (0 levels: not measured).
  if (careerLevels > 0) await careerMemory();
} finally {
  server.close();
}

async function careerMemory() {
  const { browser } = await launch();
  const { page, log } = await openGame(browser, server.url, `autoplay=1&levels=${careerLevels}`);
  await waitForLine(log, /^career result=/, careerLevels * 120000);
  const bytes = await page.evaluate(() => window.Module.HEAP8.length);
  print(`memory_after_${careerLevels}_levels_mib`, bytes / 1048576, 'MiB wasm memory (goal <= 128)');
  console.log('# ' + log.lines.find((l) => /^career result=/.test(l)));
  await browser.close();
}

async function browserFrames(lvl, mode) {
  const { browser } = await launch();
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 540, height: 960, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
    await page.goto(server.url, { waitUntil: 'load' });
    await waitForState(page, (s) => s.saveLoaded && s.frame > 5);
    await waitForStorage(page);
    const save = saveAtLevel(lvl);
    await page.evaluate((bytes) => new Promise((resolve, reject) => {
      window.Module.FS.writeFile('/data/_1.xifer', new Uint8Array(bytes));
      window.Module.FS.syncfs(false, (e) => (e ? reject(e) : resolve()));
    }), [...save]);
    await page.reload({ waitUntil: 'load' });
    await waitForState(page, (s) => s.saveLoaded && s.level === lvl && s.frame > 30);
    // The bot plays the level; frames are timed once the run is on.
    await page.evaluate(() => {}); // keeps the page awake
    const play = await controlAt(page, 'Play');
    const cdpTap = async () => { await touch(page, 'touchStart', [play]); await sleep(80); await touch(page, 'touchEnd', []); };
    await cdpTap();
    await waitForState(page, (s) => typeof s.playerX === 'number', 20000);
    await sleep(1000);
    await page.evaluate((m) => {
      window.Module._timber_measure_frames(m);
      window.__intervals = [];
      let last = performance.now();
      const tick = (t) => { window.__intervals.push(t - last); last = t; if (window.__intervals.length < 100000) requestAnimationFrame(tick); };
      requestAnimationFrame(tick);
    }, mode);
    await sleep(8000);
    const ms = await page.evaluate(() => JSON.parse(window.Module.UTF8ToString(window.Module._timber_frame_samples())));
    ms.intervals = await page.evaluate(() => window.__intervals.slice(1));
    return ms;
  } finally {
    await browser.close();
  }
}

// A save at `lvl`, written by the game itself: a fresh headless start, decoded, moved on, encoded.
function saveAtLevel(lvl) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'timber-web-bench-'));
  // Five frames write the fresh save (the run is cut short, so its status says unfinished).
  spawnSync(game, ['--headless', '--frames', '5', '--data-dir', dir], { stdio: 'ignore' });
  const file = path.join(dir, '_1.xifer');
  const record = JSON.parse(execFileSync(game, ['save', 'decode', file], { encoding: 'utf8' }));
  record.Level = lvl;
  fs.writeFileSync(path.join(dir, 'record.json'), JSON.stringify(record));
  execFileSync(game, ['save', 'encode', path.join(dir, 'record.json'), file], { stdio: 'ignore' });
  const bytes = fs.readFileSync(file);
  fs.rmSync(dir, { recursive: true, force: true });
  return bytes;
}
