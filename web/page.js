// The page around the WebAssembly program: the loading bar while vonk.data arrives, the
// program's arguments from the address (?arg=--level&arg=1), saves kept in IndexedDB, and a
// few hooks the browser test reads (window.vonkPage). The contract with the C++ side is in
// web/README.md.
'use strict';

(function () {
  const loading = document.getElementById('loading');
  const fill = document.getElementById('fill');
  const status = document.getElementById('status');
  const canvas = document.getElementById('canvas');

  // What the browser test (and a curious player's console) can read.
  const page = {
    started: performance.now(),
    log: [],          // every line the program printed, stdout and stderr
    logTimes: [],     // performance.now() of each line of log
    loadedAt: null,   // data and runtime ready, main about to run
    firstFrameAt: null,
    exitStatus: null,
    failed: null,
  };
  window.vonkPage = page;

  function setProgress(fraction, text) {
    const percent = Math.max(0, Math.min(100, Math.round(fraction * 100)));
    fill.style.width = percent + '%';
    loading.setAttribute('aria-valuenow', String(percent));
    if (text !== undefined) status.textContent = text;
  }

  function fail(text) {
    page.failed = text;
    loading.classList.remove('done');
    loading.classList.add('failed');
    setProgress(1, text);
  }

  function programArguments() {
    const query = new URLSearchParams(window.location.search);
    const args = query.getAll('arg');
    if (!args.includes('--data-dir')) args.push('--data-dir', '/data');
    // The drawing is the canvas's size in device pixels, so the layout takes the screen's shape.
    if (!args.includes('--resolution')) {
      const ratio = window.devicePixelRatio || 1;
      const w = Math.round(window.innerWidth * ratio), h = Math.round(window.innerHeight * ratio);
      if (w > 0 && h > 0) args.push('--resolution', `${w}x${h}`);
    }
    return args;
  }

  // The program's saves folder (its --data-dir) is an IndexedDB-backed file system, filled
  // from the browser's storage before main runs; the program syncs it back after each save.
  function mountSaves() {
    const args = Module.arguments;
    const folder = args[args.indexOf('--data-dir') + 1] || '/data';
    Module.FS.mkdirTree(folder);
    Module.FS.mount(Module.FS.filesystems.IDBFS, {}, folder);
    Module.addRunDependency('vonk-saves');
    Module.FS.syncfs(true, function (err) {
      if (err) {
        // Play goes on; progress made now is still written back when the store recovers.
        console.error('vonk: could not read the saves from IndexedDB:', err);
      }
      Module.removeRunDependency('vonk-saves');
    });
  }

  function line(text) {
    page.log.push(text);
    page.logTimes.push(performance.now());
  }

  // Files an embedding page (or the browser test) puts in place before main runs:
  // window.vonkFiles = { '/tmp/run.replay': 'text', ... }.
  function writeGivenFiles() {
    const files = window.vonkFiles || {};
    for (const name of Object.keys(files)) {
      const dir = name.substring(0, name.lastIndexOf('/'));
      if (dir) Module.FS.mkdirTree(dir);
      Module.FS.writeFile(name, files[name]);
    }
  }

  window.Module = {
    canvas: canvas,
    arguments: programArguments(),
    preRun: [
      function () {
        // Without a display the program takes the null display and never yields a frame.
        Module.ENV.DISPLAY = 'browser';
        mountSaves();
        writeGivenFiles();
      },
    ],
    print: function (text) {
      line(text);
      console.log(text);
    },
    printErr: function (text) {
      line(text);
      console.error(text);
    },
    // emcc reports the data download as "Downloading data... (loaded/total)".
    setStatus: function (text) {
      const m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text);
      if (m && Number(m[2]) > 0) {
        setProgress(Number(m[1]) / Number(m[2]), 'Loading…');
      } else if (text) {
        status.textContent = 'Loading…';
      }
    },
    monitorRunDependencies: function () {},
    onRuntimeInitialized: function () {
      page.loadedAt = performance.now();
      setProgress(1);
      loading.classList.add('done');
      canvas.focus();
    },
    // tests/web/asyncify_waits.js: the call stacks the program may be suspended in.
    vonkWaitStacks: window.vonkWaitStacks || null,
    // The program calls this once its first frame is on the canvas.
    vonkFirstFrame: function () {
      if (page.firstFrameAt === null) page.firstFrameAt = performance.now();
    },
    onExit: function (code) {
      page.exitStatus = code;
    },
    onAbort: function (what) {
      fail('The game stopped: ' + what);
    },
  };

  window.addEventListener('error', function (e) {
    if (page.firstFrameAt === null) fail('The game could not start: ' + e.message);
  });
  canvas.addEventListener('contextmenu', function (e) {
    e.preventDefault();
  });

  const script = document.createElement('script');
  script.src = 'vonk.js';
  script.async = true;
  script.onerror = function () {
    fail('vonk.js could not be loaded');
  };
  document.body.appendChild(script);
})();
