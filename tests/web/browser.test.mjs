// The web build in a real browser: headless Chromium as a phone (390 x 844 at 3x, touch), a fresh
// profile for each case, the site served from 127.0.0.1. Run by scripts/test after the web build.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { spawnSync } from 'node:child_process';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import {
  comparePictures, controlAt, gameState, launch, openGame, root, sleep, startServer, touch, variety, waitForFirstFrame, waitForLine,
  waitForState, waitForStorage,
} from './harness.mjs';

const artifacts = path.join(root, 'build/web/artifacts');
fs.mkdirSync(artifacts, { recursive: true });
const shot = (name) => path.join(artifacts, name + '.png');

let server;
before(async () => { server = await startServer(); });
after(() => server.close());

// A fresh browser for each case; closed whatever the case did.
async function withGame(query, fn, { profile, prepare } = {}) {
  const { browser, userDataDir } = await launch({ profile });
  try {
    const opened = await openGame(browser, server.url, query, prepare);
    await fn({ ...opened, browser, userDataDir });
  } finally {
    await browser.close().catch(() => {});
  }
}

function listenForGameEvents(page) {
  return page.evaluateOnNewDocument(() => {
    window.__events = [];
    for (const name of ['timber:game-started', 'timber:game-finished'])
      window.addEventListener(name, (e) => window.__events.push({ name, detail: e.detail }));
  });
}
const gameEvents = (page) => page.evaluate(() => window.__events);

async function tap(page, at) {
  await touch(page, 'touchStart', [at]);
  await sleep(80);
  await touch(page, 'touchEnd', []);
}

// Holds a finger down and slides it by dx CSS pixels in small steps.
async function slide(page, from, dx) {
  const steps = 4;
  for (let i = 1; i <= steps; ++i) {
    await touch(page, 'touchMove', [{ x: from.x + (dx * i) / steps, y: from.y }]);
    await sleep(40);
  }
}

describe('web build', { concurrency: 1 }, () => {
  test('the page loads, draws the main menu and reports no error', async () => {
    await withGame('', async ({ page, log, started }) => {
      const firstFrame = await waitForFirstFrame(page, 60000);
      assert.ok(firstFrame > 0, 'the first frame was drawn');
      await waitForState(page, (s) => s.saveLoaded && s.frame > 30);
      const v = await variety(page, shot('menu'));
      assert.ok(v > 0.2, `the menu looks blank (variety ${v.toFixed(3)})`);
      assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('loading')).display), 'none');
      assert.deepEqual(log.errors, [], 'console errors');
      assert.deepEqual(log.failed, [], 'failed requests');
      assert.ok(Date.now() - started < 60000);
    });
  });

  test('the browser draws the menu as the desktop window does', async () => {
    // The same scene both ways: a fresh save, English, offline (so both show that window), 540 x 960.
    const game = path.join(root, 'build/release/app/timber_dash');
    assert.ok(fs.existsSync(game), 'the native game is built first (build/release)');
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'timber-native-'));
    const nativePng = path.join(artifacts, 'menu-native.png');
    const args = ['--size', '540x960', '--frames', '120', '--lang', 'English', '--seed', '1', '--data-dir', dir,
                  '--screenshot', nativePng];
    const display = process.env.DISPLAY ? [game, args] : ['xvfb-run', ['-a', '-s', '-screen 0 1280x1024x24', game, ...args]];
    const run = spawnSync(display[0], display[1], { env: { ...process.env, TIMBER_OFFLINE: '1', TIMBER_AUDIO: 'off' },
                                                    encoding: 'utf8', timeout: 120000 });
    assert.ok(fs.existsSync(nativePng), 'the window drew no picture: ' + run.stderr);
    const { browser } = await launch();
    try {
      const page = await browser.newPage();
      await page.setViewport({ width: 540, height: 960, deviceScaleFactor: 1 });
      await page.evaluateOnNewDocument(() => Object.defineProperty(navigator, 'onLine', { get: () => false }));
      await page.goto(server.url + '?lang=English&seed=1', { waitUntil: 'load' });
      await waitForState(page, (s) => s.saveLoaded && s.frame > 120);
      const webPng = await page.screenshot({ type: 'png', path: shot('menu-web') });
      const d = await comparePictures(page, fs.readFileSync(nativePng), webPng);
      assert.ok(d.differing < 0.01 && d.mean < 2, 'the pictures differ: ' + JSON.stringify(d));
    } finally {
      await browser.close();
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });

  test('a touch on PLAY starts level 1 and sliding the finger steers the runner', async () => {
    await withGame('', async ({ page, log }) => {
      await waitForFirstFrame(page);
      await waitForState(page, (s) => s.saveLoaded && s.frame > 30);
      await tap(page, await controlAt(page, 'Play'));
      await page.waitForFunction(() => window.__events.some((e) => e.name === 'timber:game-started'), { timeout: 20000 });
      assert.deepEqual((await gameEvents(page))[0], { name: 'timber:game-started', detail: { level: 1 } });
      // A fresh save's first run says how to steer until the first steer.
      const hint = 'Hold and move to steer';
      const start = (await waitForState(page, (s) => typeof s.playerX === 'number' && s.texts.includes(hint))).playerX;
      const hold = { x: 195, y: 600, id: 0 };
      await touch(page, 'touchStart', [hold]);
      // The runner follows the finger from the frame after the move: the first frame that steps
      // left is at most one after the frame that was current when the move had been delivered.
      await page.evaluate(() => window.Module._timber_trace_player(1));
      await waitForState(page, (s) => s.frame > 0, 1000);
      const before = (await gameState(page)).frame;
      await touch(page, 'touchMove', [{ x: hold.x - 10, y: hold.y }]);
      const delivered = (await gameState(page)).frame;
      await waitForState(page, (s) => s.frame >= delivered + 3, 10000);
      const trace = await page.evaluate(() => JSON.parse(window.Module.UTF8ToString(window.Module._timber_player_trace())));
      const x0 = new Map(trace).get(before);
      const firstStep = trace.find(([f, x]) => f > before && x < x0 - 1e-4);
      assert.ok(firstStep && firstStep[0] <= delivered + 1,
                `before ${before}, delivered by ${delivered}, trace ${JSON.stringify(trace.slice(0, 40))}`);
      // Then right, to under a metre from the middle: level 1's first row has a crate on the left
      // and a target on the right, which a runner further out would hit, on a slow machine before
      // the checks end.
      const left = (await gameState(page)).playerX;
      assert.ok(left < start, 'the move left did not steer');
      await slide(page, { x: hold.x - 10, y: hold.y }, 30);
      await waitForState(page, (s) => s.playerX > left + 0.4, 10000);
      assert.ok(!(await gameState(page)).texts.includes(hint), 'the steer hint outlived the first steer');
      // A second finger is ignored while the first is down.
      const finger = { x: hold.x + 20, y: hold.y, id: 0 };
      await sleep(300);  // the runner eases towards the finger
      const settled = (await gameState(page)).playerX;
      await touch(page, 'touchStart', [finger, { x: 300, y: 600, id: 1 }]);
      for (const x of [220, 140, 60]) await touch(page, 'touchMove', [finger, { x, y: 600, id: 1 }]);
      await sleep(300);
      assert.ok((await gameState(page)).playerX > settled - 0.2, 'a second finger steered the runner');
      await touch(page, 'touchEnd', []);
      await variety(page, shot('run'));
      assert.deepEqual(log.errors, []);
    }, { prepare: listenForGameEvents });
  });

  test('the autoplay bot wins three levels; each start and finish reaches the page', async () => {
    await withGame('autoplay=1&levels=3&seed=7', async ({ page, log }) => {
      const summary = await waitForLine(log, /^career result=/, 480000);
      assert.match(summary, /career result=complete levels_won=3/);
      const events = await gameEvents(page);
      const finished = events.filter((e) => e.name === 'timber:game-finished' && e.detail.completed);
      assert.equal(finished.length, 3, JSON.stringify(events));
      assert.deepEqual(events.filter((e) => e.name === 'timber:game-started').map((e) => e.detail.level).slice(0, 1), [1]);
      assert.equal(typeof finished[0].detail.score, 'number');
      assert.deepEqual(log.errors, []);
    }, { prepare: listenForGameEvents });
  });

  test('a portal page that embeds the game hears its events', async () => {
    // The portal is a page of another origin on this machine, as a real one would be.
    const portal = await startEndpoints(server.url + '?autoplay=1&levels=1');
    const { browser } = await launch();
    try {
      const page = await browser.newPage();
      await page.goto(portal.url + '/portal', { waitUntil: 'load' });
      await page.waitForFunction(() => window.heard.length > 0, { timeout: 90000, polling: 100 });
      assert.deepEqual((await page.evaluate(() => window.heard))[0], { type: 'timber:game-started', detail: { level: 1 } });
    } finally {
      await browser.close();
      portal.close();
    }
  });

  test('progress survives a reload and a tab closed one second after a save', async () => {
    const { browser, userDataDir } = await launch();
    let won;
    try {
      const { page, log } = await openGame(browser, server.url, 'autoplay=1&levels=1');
      await waitForLine(log, /^career result=complete/, 240000);
      await waitForStorage(page);
      won = await gameState(page);
      assert.ok(won.level >= 2, 'the won level moved the save on');
      await page.reload({ waitUntil: 'load' });
      const reloaded = await waitForState(page, (s) => s.saveLoaded && s.frame > 5);
      assert.deepEqual(pick(reloaded), pick(won), 'after a reload');
      await sleep(1000);
    } finally {
      await browser.close();
    }
    await withGame('', async ({ page }) => {
      const reopened = await waitForState(page, (s) => s.saveLoaded && s.frame > 5);
      assert.deepEqual(pick(reopened), pick(won), 'after the tab was closed and opened again');
    }, { profile: userDataDir });
  });

  test('a damaged save in the browser storage is kept aside and the game starts anyway', async () => {
    const { browser, userDataDir } = await launch();
    try {
      const { page } = await openGame(browser, server.url, '');
      await waitForState(page, (s) => s.saveLoaded && s.frame > 5);
      await waitForStorage(page);
      await page.evaluate(() => new Promise((resolve, reject) => {
        window.Module.FS.writeFile('/data/_1.xifer', 'this is not a save');
        window.Module.FS.syncfs(false, (err) => (err ? reject(err) : resolve()));
      }));
    } finally {
      await browser.close();
    }
    await withGame('', async ({ page, log }) => {
      const state = await waitForState(page, (s) => s.saveLoaded && s.frame > 30);
      assert.ok(state.level >= 1);
      const files = await page.evaluate(() => window.Module.FS.readdir('/data'));
      assert.ok(files.some((f) => f.includes('.corrupt')), 'no damaged copy among ' + files.join(', '));
      assert.ok(log.lines.some((l) => /damaged|corrupt/i.test(l)), 'the damage is not logged');
    }, { profile: userDataDir });
  });

  test('Russian texts are drawn', async () => {
    await withGame('lang=Russian', async ({ page, log }) => {
      const state = await waitForState(page, (s) => s.saveLoaded && s.frame > 30);
      assert.ok(state.texts.some((t) => /[А-Яа-яЁё]/.test(t)), 'no Cyrillic text: ' + state.texts.join(' | '));
      const v = await variety(page, shot('menu-russian'));
      assert.ok(v > 0.2);
      assert.deepEqual(log.errors, []);
    });
  });

  test('a hidden tab pauses the run and saves; shown again, the pause panel stands until Resume', async () => {
    await withGame('', async ({ page }) => {
      await waitForState(page, (s) => s.saveLoaded && s.frame > 30);
      await tap(page, await controlAt(page, 'Play'));
      await waitForState(page, (s) => typeof s.playerX === 'number' && !s.paused, 20000);
      await waitForStorage(page);
      const savedAt = () => page.evaluate(() => window.Module.FS.stat('/data/_1.xifer').mtime.getTime());
      const before = await savedAt();
      await sleep(50);
      const setHidden = (hidden) => page.evaluate((h) => {
        Object.defineProperty(document, 'hidden', { value: h, configurable: true });
        Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
        document.dispatchEvent(new Event('visibilitychange'));
      }, hidden);
      await setHidden(true);
      // The focus-loss path has run before the event returned: no frame comes to a hidden page.
      assert.equal((await gameState(page)).paused, true);
      assert.ok((await savedAt()) > before, 'hiding the tab did not write the save');
      // Shown again, the pause panel stands: the player goes on by choice.
      await setHidden(false);
      await sleep(500);
      const shown = await gameState(page);
      assert.equal(shown.paused, true);
      assert.ok(shown.texts.includes('Paused') && shown.texts.includes('Resume'), shown.texts.join(' | '));
      await tap(page, await controlAt(page, 'Resume'));
      await waitForState(page, (s) => !s.paused, 10000);
    });
  });

  test('a landscape phone sees the turn-your-device window; the notch insets reach the game', async () => {
    await withGame('', async ({ page }) => {
      await waitForState(page, (s) => s.saveLoaded && s.frame > 30);
      // A notched phone's insets, as env(safe-area-inset-*) gives them; the page reads them on resize.
      await page.evaluate(() => {
        document.getElementById('safe-probe').style.cssText = 'padding: 47px 0 34px 0 !important';
        window.dispatchEvent(new Event('resize'));
      });
      const state = await waitForState(page, (s) => s.safeArea[1] > 0, 10000);
      const [, safeY, , safeHeight] = state.safeArea;
      assert.equal(safeY, 34 * 3, 'bottom inset in drawable pixels');
      assert.equal(state.screen[1] - safeY - safeHeight, 47 * 3, 'top inset in drawable pixels');
      await page.setViewport({ width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
                               isLandscape: true });
      const turned = await waitForState(page, (s) => s.screen[0] > s.screen[1] &&
                                                     s.texts.some((t) => /TURN YOUR DEVICE TO PORTRAIT/.test(t)), 20000);
      assert.ok(turned);
      await variety(page, shot('landscape'));
    });
  });

  test('storage the browser refuses: the game plays and says so once', async () => {
    const refuse = (page) => page.evaluateOnNewDocument(() => {
      const refused = { open() { const r = {}; setTimeout(() => { r.error = new DOMException('refused', 'SecurityError');
                                                                    if (r.onerror) r.onerror({ target: r, preventDefault() {} }); }, 0); return r; } };
      Object.defineProperty(window, 'indexedDB', { value: refused, configurable: true });
    });
    const notice = (t) => /does not keep your progress/.test(t);
    await withGame('', async ({ page, log }) => {
      // The notice stands for a few seconds from the first frames; a slow machine may be late to look.
      const shown = await waitForState(page, (s) => s.saveLoaded && s.texts.some(notice), 30000);
      assert.equal(shown.texts.filter(notice).length, 1, 'the notice on screen: ' + JSON.stringify(shown.texts));
      await variety(page, shot('storage-refused'));
      await tap(page, await controlAt(page, 'Play'));
      await waitForState(page, (s) => typeof s.playerX === 'number', 20000);
      await sleep(500);
      assert.ok((await gameState(page)).texts.filter(notice).length <= 1, 'the notice was shown again');
      assert.equal(log.lines.filter((l) => /Storage: This browser does not keep/.test(l)).length, 1, 'said once in the log');
    }, { prepare: refuse });
  });
});

// The other side of the game's web requests: a server on 127.0.0.1 of another origin than the
// site, answering as the cases need (with the CORS header a real endpoint must send).
async function startEndpoints(embed = '') {
  const picture = fs.readdirSync(path.join(root, 'content/Sprites')).find((f) => f.endsWith('.png'));
  const png = fs.readFileSync(path.join(root, 'content/Sprites', picture));
  const posts = [];
  const server = http.createServer((req, res) => {
    const send = (status, body, headers = {}) => {
      res.writeHead(status, { 'Access-Control-Allow-Origin': '*', ...headers });
      res.end(body);
    };
    let body = '';
    req.on('data', (c) => { body += c; });
    req.on('end', () => {
      if (req.method === 'POST') posts.push({ url: req.url, body });
      switch (req.url) {
        case '/text': return send(200, 'news of the day', { 'Content-Type': 'text/plain' });
        case '/missing': return send(404, 'no');
        case '/big': return send(200, Buffer.alloc(9 * 1024 * 1024, 65));
        case '/picture.png': return send(200, png, { 'Content-Type': 'image/png' });
        case '/not-a-picture.png': return send(200, 'plain words', { 'Content-Type': 'image/png' });
        case '/form': return send(200, 'thanks');
        case '/form-moved': return send(302, '', { Location: '/text' });
        case '/portal': return send(200, `<!doctype html><body style="margin:0"><script>window.heard = [];
          addEventListener('message', (e) => { if (e.data && e.data.type) heard.push(e.data); });</script>
          <iframe src="${embed}" style="width:390px;height:844px;border:0"></iframe></body>`,
                                    { 'Content-Type': 'text/html' });
        default: return send(404, '');
      }
    });
  });
  server.listen(0, '127.0.0.1');
  await new Promise((r) => server.once('listening', r));
  return { url: `http://127.0.0.1:${server.address().port}`, posts, close: () => server.close(), picture: png };
}

describe('web requests through the browser', { concurrency: 1 }, () => {
  test('answers, refusals and form posts come back as the desktop gives them', async () => {
    const ends = await startEndpoints();
    try {
      await withGame('', async ({ page }) => {
        await waitForState(page, (s) => s.saveLoaded && s.frame > 5);
        const cases = [
          { kind: 0, path: '/text', status: 'Success', httpCode: 200, body: 'news of the day' },
          { kind: 0, path: '/missing', status: 'HttpError', httpCode: 404 },
          { kind: 0, path: '/big', status: 'TooLarge' },
          { kind: 1, path: '/picture.png', status: 'Success', httpCode: 200, picture: true },
          { kind: 1, path: '/not-a-picture.png', status: 'BadContent' },
          { kind: 2, path: '/form', status: 'Success', httpCode: 200 },
          { kind: 0, path: 'http://127.0.0.1:9/refused', status: 'ConnectionError', absolute: true },
        ];
        const ids = [];
        for (const c of cases)
          ids.push(await page.evaluate((k, u) => window.Module.ccall('timber_debug_request', 'number', ['number', 'string'], [k, u]),
                                       c.kind, c.absolute ? c.path : ends.url + c.path));
        await page.waitForFunction((n) => Object.keys(JSON.parse(window.Module.UTF8ToString(
          window.Module._timber_request_results()))).length >= n, { timeout: 60000, polling: 100 }, cases.length);
        const results = await page.evaluate(() => JSON.parse(window.Module.UTF8ToString(window.Module._timber_request_results())));
        cases.forEach((c, i) => {
          const r = results[String(ids[i])];
          assert.equal(r.status, c.status, `${c.path}: ${JSON.stringify(r)}`);
          if (c.httpCode) assert.equal(r.httpCode, c.httpCode, c.path);
          if (c.body) assert.equal(r.body, c.body);
          if (c.picture) assert.ok(r.width > 0 && r.height > 0, 'the picture was decoded');
        });
        assert.ok(ends.posts.some((p) => p.url === '/form' && p.body.includes('hello from the page')), 'the form arrived');
      });
    } finally {
      ends.close();
    }
  });

  test('a form post the server redirects never counts as sent', async () => {
    const ends = await startEndpoints();
    try {
      await withGame('', async ({ page }) => {
        await waitForState(page, (s) => s.saveLoaded && s.frame > 5);
        const id = await page.evaluate((u) => window.Module.ccall('timber_debug_request', 'number', ['number', 'string'], [2, u]),
                                       ends.url + '/form-moved');
        await page.waitForFunction((i) => JSON.parse(window.Module.UTF8ToString(window.Module._timber_request_results()))[i],
                                   { timeout: 30000, polling: 100 }, String(id));
        const r = await page.evaluate((i) => JSON.parse(window.Module.UTF8ToString(window.Module._timber_request_results()))[i],
                                      String(id));
        assert.notEqual(r.status, 'Success', JSON.stringify(r));
      });
    } finally {
      ends.close();
    }
  });
});

describe('the page when the game cannot start', { concurrency: 1 }, () => {
  const cases = [
    { name: 'no WebGL 2', says: /needs WebGL 2/, prepare: (page) => page.evaluateOnNewDocument(() => {
      const get = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : get.call(this, kind, ...rest);
      };
    }) },
    { name: 'the download fails', says: /could not be downloaded \(timber_dash\.wasm/, prepare: async (page) => {
      await page.setRequestInterception(true);
      page.on('request', (r) => (r.url().endsWith('.wasm') ? r.respond({ status: 503, body: 'down' }) : r.continue()));
    } },
  ];
  for (const c of cases) {
    test(`says so clearly: ${c.name}`, async () => {
      await withGame('', async ({ page }) => {
        await page.waitForSelector('#failure:not([hidden])', { timeout: 20000 });
        const text = await page.$eval('#failure-text', (e) => e.textContent);
        assert.match(text, c.says);
        assert.equal(await page.$eval('#loading', (e) => e.hidden), true);
        await page.screenshot({ path: shot('failure-' + c.name.replace(/\W+/g, '-')) });
      }, { prepare: c.prepare });
    });
  }
});

function pick(s) {
  return { level: s.level, money: s.money, fireRateLevel: s.fireRateLevel, damageLevel: s.damageLevel };
}
