// The web build in a real browser: headless Chromium as a phone (390 x 844 at 3x, touch), a fresh
// profile for each case, the site served from 127.0.0.1. Run by scripts/test after the web build.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import {
  gameState, launch, openGame, root, sleep, startServer, touch, variety, waitForFirstFrame, waitForLine,
  waitForState, waitForStorage,
} from './harness.mjs';

const artifacts = path.join(root, 'build/web/artifacts');
fs.mkdirSync(artifacts, { recursive: true });
const shot = (name) => path.join(artifacts, name + '.png');
// Where PLAY sits on this phone's menu, in CSS pixels.
const PLAY = { x: 195, y: 624 };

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

  test('a touch on PLAY starts level 1 and sliding the finger steers the runner', async () => {
    await withGame('', async ({ page, log }) => {
      await waitForFirstFrame(page);
      await waitForState(page, (s) => s.saveLoaded && s.frame > 30);
      await tap(page, PLAY);
      await page.waitForFunction(() => window.__events.some((e) => e.name === 'timber:game-started'), { timeout: 20000 });
      assert.deepEqual((await gameEvents(page))[0], { name: 'timber:game-started', detail: { level: 1 } });
      const start = (await waitForState(page, (s) => typeof s.playerX === 'number')).playerX;
      const hold = { x: 195, y: 600, id: 0 };
      await touch(page, 'touchStart', [hold]);
      // A second finger is ignored while the first is down.
      await touch(page, 'touchStart', [hold, { x: 300, y: 600, id: 1 }]);
      for (const x of [220, 140, 60]) await touch(page, 'touchMove', [hold, { x, y: 600, id: 1 }]);
      await touch(page, 'touchEnd', [hold]);
      await sleep(300);
      assert.ok(Math.abs((await gameState(page)).playerX - start) < 0.2, 'a second finger steered the runner');
      await slide(page, hold, -40);
      await waitForState(page, (s) => s.playerX < start - 0.5, 10000);
      const left = (await gameState(page)).playerX;
      await slide(page, { x: hold.x - 40, y: hold.y }, 80);
      await waitForState(page, (s) => s.playerX > left + 1, 10000);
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

  test('storage the browser refuses: the game plays and says so once', async () => {
    const refuse = (page) => page.evaluateOnNewDocument(() => {
      const refused = { open() { const r = {}; setTimeout(() => { r.error = new DOMException('refused', 'SecurityError');
                                                                    if (r.onerror) r.onerror({ target: r, preventDefault() {} }); }, 0); return r; } };
      Object.defineProperty(window, 'indexedDB', { value: refused, configurable: true });
    });
    await withGame('', async ({ page, log }) => {
      await waitForState(page, (s) => s.saveLoaded && s.frame > 30);
      await tap(page, PLAY);
      await waitForState(page, (s) => typeof s.playerX === 'number', 20000);
      await sleep(500);
      const said = (await gameState(page)).texts.filter((t) => /does not keep your progress/.test(t));
      assert.equal(said.length, 1, 'the notice on screen: ' + JSON.stringify(said));
      assert.equal(log.lines.filter((l) => /Storage: This browser does not keep/.test(l)).length, 1, 'said once in the log');
      await variety(page, shot('storage-refused'));
    }, { prepare: refuse });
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
