// The page around the game: checks WebGL 2, downloads the game's files with a progress bar,
// hands them to the game module, reports the notch insets, and says clearly what went wrong.
(function () {
  'use strict';
  var FILES = { wasm: 'timber_dash.wasm', data: 'timber_dash.data', js: 'timber_dash.js' };
  var loading = document.getElementById('loading');
  var fill = document.getElementById('loading-fill');
  var label = document.getElementById('loading-text');
  var canvas = document.getElementById('canvas');

  function fail(text) {
    loading.hidden = true;
    document.getElementById('failure-text').textContent = text;
    document.getElementById('failure').hidden = false;
    console.error('Timber Dash: ' + text);
  }
  document.getElementById('failure-reload').addEventListener('click', function () { location.reload(); });

  function progress(done, total) {
    var p = total > 0 ? Math.min(100, Math.floor(done * 100 / total)) : 0;
    fill.style.width = p + '%';
    label.textContent = p + ' %';
  }

  // Downloads every file, reporting their bytes together; resolves with their contents.
  function download(names, sizes) {
    var got = {}, total = 0;
    names.forEach(function (n) { total += sizes[n] || 0; got[n] = 0; });
    var report = function () {
      var done = 0;
      names.forEach(function (n) { done += got[n]; });
      progress(done, total);
    };
    return Promise.all(names.map(function (name) {
      return fetch(name).then(function (response) {
        if (!response.ok) throw new Error(name + ': the server answered ' + response.status);
        if (!response.body || !response.body.getReader) return response.arrayBuffer();
        var reader = response.body.getReader(), parts = [];
        var pump = function () {
          return reader.read().then(function (step) {
            if (step.done) return new Blob(parts).arrayBuffer();
            parts.push(step.value);
            got[name] += step.value.length;
            report();
            return pump();
          });
        };
        return pump();
      }, function (e) { throw new Error(name + ': ' + (e.message || e)); });
    }));
  }

  function insets() {
    var s = getComputedStyle(document.getElementById('safe-probe'));
    var r = window.devicePixelRatio || 1;
    var px = function (v) { return (parseFloat(v) || 0) * r; };
    return { left: px(s.paddingLeft), top: px(s.paddingTop), right: px(s.paddingRight), bottom: px(s.paddingBottom) };
  }

  // Keeps the canvas free of the page's own gestures while the game is played.
  ['contextmenu', 'selectstart', 'dragstart', 'gesturestart'].forEach(function (type) {
    document.addEventListener(type, function (e) { e.preventDefault(); });
  });
  document.addEventListener('touchmove', function (e) { e.preventDefault(); }, { passive: false });
  document.addEventListener('dblclick', function (e) { e.preventDefault(); });

  var probe = document.createElement('canvas').getContext('webgl2');
  if (!probe) {
    fail('This game needs WebGL 2, which this browser does not offer or has turned off. ' +
         'Please open it in an up-to-date browser.');
    return;
  }

  // The game's routines hand over to each other by WebAssembly tail calls: a module of one
  // function whose body is `return_call 0` validates only where they are supported.
  var tailCall = new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 1, 4, 1, 96, 0, 0, 3, 2, 1, 0,
                                 10, 6, 1, 4, 0, 18, 0, 11]);
  if (typeof WebAssembly !== 'object' || !WebAssembly.validate(tailCall)) {
    fail('This browser is too old for this game (it lacks WebAssembly tail calls). ' +
         'Please update it, or open the game in another up-to-date browser.');
    return;
  }

  var page = { insets: insets() };
  window.addEventListener('resize', function () { page.insets = insets(); });
  page.firstFrame = function () {
    page.firstFrameAt = performance.now();
    loading.hidden = true;
    window.dispatchEvent(new CustomEvent('timber:first-frame', { detail: { at: page.firstFrameAt } }));
  };

  fetch('files.json').then(function (r) {
    if (!r.ok) throw new Error('files.json: the server answered ' + r.status);
    return r.json();
  }).then(function (sizes) {
    return download([FILES.wasm, FILES.data], sizes);
  }).then(function (bodies) {
    var wasm = bodies[0], data = bodies[1];
    window.Module = {
      canvas: canvas,
      timberPage: page,
      wasmBinary: wasm,
      getPreloadedPackage: function (name) { return name.indexOf(FILES.data) >= 0 ? data : null; },
      locateFile: function (path) { return path; },
      print: function (text) { console.log(text); },
      printErr: function (text) { console.warn(text); },
      onAbort: function (what) { fail('The game stopped with an error (' + what + '). Please reload the page.'); }
    };
    var script = document.createElement('script');
    script.src = FILES.js;
    script.onerror = function () { fail('The game could not be downloaded (' + FILES.js + '). ' +
                                        'Please check the connection and reload.'); };
    document.body.appendChild(script);
  }).catch(function (e) {
    fail('The game could not be downloaded (' + (e.message || e) + '). Please check the connection and reload.');
  });
})();
