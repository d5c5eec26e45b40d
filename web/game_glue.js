// Runs inside the game module before it starts: the page options, the data folder in the
// browser's storage, and what the game asks of the page (engine/platform/browser_page.cpp).
(function () {
  var DATA = '/data';
  // The page's query mirrors the command line; only these options, each through the game's own
  // strict parser, so a link cannot point the game at another folder or file.
  var OPTIONS = { lang: '--lang', seed: '--seed', levels: '--levels', frames: '--frames' };
  var args = ['--data-dir', DATA];
  var query = new URLSearchParams(location.search);
  Object.keys(OPTIONS).forEach(function (key) {
    if (query.has(key)) args.push(OPTIONS[key], query.get(key));
  });
  if (query.get('autoplay') === '1') args.push('--autoplay');
  Module.arguments = args;

  var storage = { problem: '', running: false, again: false, reported: false };
  var REFUSED = 'This browser does not keep your progress (private browsing or no space left); ' +
                'it lasts until the page is closed.';

  function refuse(why) {
    if (!storage.problem) console.warn('IndexedDB refused: ' + why);
    storage.problem = REFUSED;
  }

  // A copy asked for while one runs is folded into the next one.
  function flush() {
    if (storage.problem) return;
    if (storage.running) { storage.again = true; return; }
    storage.running = true;
    FS.syncfs(false, function (err) {
      storage.running = false;
      if (err) refuse('writing to IndexedDB failed: ' + err);
      if (storage.again) { storage.again = false; flush(); }
    });
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir(DATA);
    try {
      if (typeof indexedDB === 'undefined' || !indexedDB) throw new Error('no IndexedDB');
      FS.mount(IDBFS, {}, DATA);
    } catch (e) {
      refuse(e.message || String(e));
      return;
    }
    // The save is read before the scene loads it: main waits for the storage.
    addRunDependency('timber-storage');
    FS.syncfs(true, function (err) {
      if (err) refuse('reading IndexedDB failed: ' + err);
      removeRunDependency('timber-storage');
    });
  });

  var page = Module.timberPage = Module.timberPage || {};
  page.flushStorage = flush;
  page.storageProblem = function () { return storage.problem; };
  page.flushing = function () { return storage.running || storage.again; };
  page.sendEvent = function (name, detail) {
    window.dispatchEvent(new CustomEvent(name, { detail: detail }));
    // A portal page that embeds the game listens on its own window. The events carry no secret.
    if (window.parent && window.parent !== window) window.parent.postMessage({ type: name, detail: detail }, '*');
  };
  page.safeArea = function () { return page.insets || null; };

  Module.postRun = Module.postRun || [];
  Module.postRun.push(function () {
    var hidden = function () { Module._timber_page_visibility(document.hidden ? 1 : 0); };
    document.addEventListener('visibilitychange', hidden);
    window.addEventListener('pagehide', function () { Module._timber_page_visibility(1); });
  });
})();
