// The browser's side of the platform layer (src/host/**/web/): the frame wait, the
// network state, the device id and the saves' folder in IndexedDB. Linked with
// --js-library; vonk_wait_frame (named in ASYNCIFY_IMPORTS) suspends the program.
mergeInto(LibraryManager.library, {
  // The saves' folder is written to the page's IndexedDB in IDBFS's own format (web/page.js
  // reads it in with FS.syncfs before main runs), but without FS.syncfs on the way out: that
  // compares modification times in whole milliseconds (two writes within one are missed) and
  // reads IndexedDB before it writes, so a tab closed meanwhile keeps nothing. Here each push
  // compares the files with the bytes last sent and issues one read-write transaction at
  // once, committed explicitly, so what a push sends is in the browser's hands before the
  // program runs on.
  $VonkSaves__deps: ['$FS', '$IDBFS'],
  $VonkSaves: {
    folder: null,
    db: null,
    sent: {},       // path -> bytes (a file) or true (a folder) as IndexedDB holds them
    failed: false,
    pending: false,  // a deferred push is scheduled

    // The folder's files and subfolders now: path -> {mode, timestamp, contents}.
    local: function () {
      var out = {};
      var walk = function (dir) {
        FS.readdir(dir).forEach(function (name) {
          if (name === '.' || name === '..') return;
          var path = dir + '/' + name;
          var stat = FS.stat(path);
          if (FS.isDir(stat.mode)) {
            out[path] = {mode: stat.mode, timestamp: stat.mtime};
            walk(path);
          } else if (FS.isFile(stat.mode)) {
            out[path] = {mode: stat.mode, timestamp: stat.mtime,
                         contents: FS.readFile(path, {encoding: 'binary'})};
          }
        });
      };
      walk(VonkSaves.folder);
      return out;
    },

    same: function (a, b) {
      if (a === true || b === true) return a === b;
      if (!a || !b || a.length !== b.length) return false;
      for (var i = 0; i < a.length; ++i)
        if (a[i] !== b[i]) return false;
      return true;
    },

    // Everything that differs from what was sent, in one transaction issued now.
    push: function () {
      VonkSaves.pending = false;
      if (!VonkSaves.folder) return;
      if (!VonkSaves.db) {
        FS.syncfs(false, VonkSaves.report);  // the store could not be opened before main
        return;
      }
      var files;
      try {
        files = VonkSaves.local();
      } catch (e) {
        VonkSaves.report(e);
        return;
      }
      var puts = [], deletes = [];
      Object.keys(files).forEach(function (path) {
        var held = files[path].contents || true;
        if (!VonkSaves.same(VonkSaves.sent[path], held)) puts.push(path);
      });
      Object.keys(VonkSaves.sent).forEach(function (path) {
        if (!files[path]) deletes.push(path);
      });
      if (!puts.length && !deletes.length) return;
      var before = {};
      puts.concat(deletes).forEach(function (path) { before[path] = VonkSaves.sent[path]; });
      try {
        var transaction = VonkSaves.db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
        var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
        // Folders before the files in them, as IDBFS reads them back.
        puts.sort().forEach(function (path) {
          store.put(files[path], path);
          VonkSaves.sent[path] = files[path].contents || true;
        });
        deletes.forEach(function (path) {
          store.delete(path);
          delete VonkSaves.sent[path];
        });
        transaction.onabort = function () {
          // Not written: the next push sends these again.
          Object.keys(before).forEach(function (path) {
            if (before[path] === undefined) delete VonkSaves.sent[path];
            else VonkSaves.sent[path] = before[path];
          });
          VonkSaves.report(transaction.error || 'the transaction was aborted');
        };
        if (transaction.commit) transaction.commit();
      } catch (e) {
        VonkSaves.report(e);
      }
    },

    later: function () {
      if (VonkSaves.pending) return;
      VonkSaves.pending = true;
      setTimeout(VonkSaves.push, 0);
    },

    report: function (error) {
      if (error && !VonkSaves.failed) {
        VonkSaves.failed = true;
        err('saves: cannot write to IndexedDB: ' + error);
      }
    },
  },

  // The runtime's own fsync suspends the program for a whole FS.syncfs of the mount (see
  // above): the files are in memory already, and the pushes below take them to IndexedDB.
  fd_sync: function (fd) {
    return 0;
  },

  // Every wait that suspends the program (ASYNCIFY) goes through sleep. Only the functions
  // named in web/asyncify_waits.txt can be suspended; any other function a wait unwinds
  // through traps at once (the build's asyncify-asserts) instead of running on as if the
  // call had returned. Such a trap is told apart from other faults by its stack, which is
  // the bottom of the wait's own, and stops the game with the wait and the functions to add.
  $VonkWaits__deps: ['$Asyncify'],
  $VonkWaits__postset: 'VonkWaits.install();',
  $VonkWaits: {
    pending: null,  // {name, at: Error} from a suspension until its wake-up

    sleep: function (name, startAsync) {
      var limit = Error.stackTraceLimit;
      if (!(limit >= 256)) Error.stackTraceLimit = 256;  // the whole stack, not its top ten
      var at = new Error();  // its stack is formatted only when it is read
      Error.stackTraceLimit = limit;
      if (Module['vonkWaitStacks']) Module['vonkWaitStacks'].add(at.stack);
      return Asyncify.handleSleep(function (wakeUp) {
        var woken = false;
        VonkWaits.pending = {name: name, at: at};
        startAsync(function (value) {
          woken = true;
          VonkWaits.pending = null;
          wakeUp(value);
        });
        if (woken) VonkWaits.pending = null;  // no suspension: it answered at once
      });
    },

    // The wasm functions of a stack, innermost first, by index.
    functions: function (stack) {
      var out = [];
      String(stack || '').replace(/wasm-function\[(\d+)\]/g, function (all, index) {
        out.push(Number(index));
        return all;
      });
      return out;
    },

    // Whether the error is the trap of a function the pending wait unwound through.
    unwoundThrough: function (error) {
      var wait = VonkWaits.pending;
      if (!wait || !(error instanceof WebAssembly.RuntimeError)) return false;
      var trapped = VonkWaits.functions(error.stack);
      var waiting = VonkWaits.functions(wait.at.stack);
      var from = waiting.indexOf(trapped[0]);
      if (!trapped.length || from < 0) return false;
      for (var i = 1; i < trapped.length && from + i < waiting.length; ++i)
        if (waiting[from + i] !== trapped[i]) return false;
      return true;
    },

    install: function () {
      var check = function (error) {
        if (!VonkWaits.unwoundThrough(error)) return;
        var wait = VonkWaits.pending;
        VonkWaits.pending = null;
        var trapped = VonkWaits.functions(error.stack)[0];
        var waiting = VonkWaits.functions(wait.at.stack);
        var say = function (names) {
          var name = function (index) { return names[index] || 'wasm-function[' + index + ']'; };
          return wait.name + ' was reached through ' + name(trapped) +
            ', which web/asyncify_waits.txt does not name, so the program cannot wait there: ' +
            'run make web-waits (web/README.md). Stack of the wait: ' + waiting.map(name).join(' < ');
        };
        // The stop's reason says what and where; the log line adds the wait's stack.
        var message = say({}).replace(/ Stack of the wait: .*$/, '');
        err('asyncify: ' + say({}));
        // The names, from the symbol map beside vonk.js, when it is served.
        fetch(locateFile('vonk.js.symbols')).then(function (response) {
          return response.ok ? response.text() : '';
        }).then(function (text) {
          var names = {};
          text.split('\n').forEach(function (line) {
            var colon = line.indexOf(':');
            // The map escapes bytes as \XX: "f\28int\29" is "f(int)".
            if (colon > 0) {
              names[Number(line.substring(0, colon))] = line.substring(colon + 1).replace(
                /\\([0-9a-f]{2})/g, function (all, hex) { return String.fromCharCode(parseInt(hex, 16)); });
            }
          });
          if (Object.keys(names).length) err('asyncify: ' + say(names));
        }, function () {});
        try {
          abort(message);
        } catch (e) {
          // abort throws to stop the caller; the error handler is the caller here.
        }
      };
      window.addEventListener('error', function (event) { check(event.error); });
      window.addEventListener('unhandledrejection', function (event) { check(event.reason); });
    },
  },

  $VonkFrames: {shown: false},
  // SDL's own browser code calls autoResumeAudioContext and dynCall, which nothing else
  // pulls into the runtime.
  vonk_wait_frame__deps: ['$VonkFrames', '$VonkWaits', '$autoResumeAudioContext', '$dynCall'],
  vonk_wait_frame: function (onlyYield) {
    // The frame just drawn is on the canvas when the browser next paints.
    if (!VonkFrames.shown) {
      VonkFrames.shown = true;
      if (Module['vonkFirstFrame']) Module['vonkFirstFrame']();
    }
    return VonkWaits.sleep('the next frame', function (wakeUp) {
      var woken = false;
      var wake = function () {
        if (woken) return;
        woken = true;
        wakeUp();
      };
      if (onlyYield) {
        setTimeout(wake, 0);
        return;
      }
      requestAnimationFrame(wake);
      // A page that cannot show frames at the display's rate (no GPU, a headless browser)
      // still gets one at least every frame's time.
      setTimeout(wake, 17);
    });
  },

  vonk_online: function () {
    return navigator.onLine ? 1 : 0;
  },

  // The stored id into out (33 bytes), 1; 0 when there is none or storage is refused.
  vonk_device_id_read__deps: [],
  vonk_device_id_read: function (out) {
    try {
      var id = localStorage.getItem('vonk-device-id');
      if (!id) return 0;
      stringToUTF8(id, out, 33);
      return 1;
    } catch (e) {
      return 0;
    }
  },

  vonk_device_id_write__deps: [],
  vonk_device_id_write: function (id) {
    try {
      localStorage.setItem('vonk-device-id', UTF8ToString(id));
      return 1;
    } catch (e) {
      return 0;
    }
  },

  // Whether the folder lies in the page's IndexedDB mount (web/page.js mounts /data and
  // reads it in before main runs): 1, and saves there are written back from now on; 0 when
  // it is a folder of memory only, whose saves last for this visit.
  vonk_saves_open__deps: ['$VonkSaves'],
  vonk_saves_open: function (folder) {
    var path = UTF8ToString(folder);
    var at = path;
    var node;
    for (;;) {
      try {
        node = FS.lookupPath(at).node;
        if (!node.mount || node.mount.type !== IDBFS) return 0;
        break;
      } catch (e) {
        // not made yet: its nearest folder that is decides
        var cut = at.lastIndexOf('/');
        if (cut <= 0) return 0;
        at = at.substring(0, cut);
      }
    }
    if (VonkSaves.folder === null) {
      // A tab that is closed or hidden sends what is left.
      window.addEventListener('pagehide', VonkSaves.push);
      document.addEventListener('visibilitychange', function () {
        if (document.visibilityState === 'hidden') VonkSaves.push();
      });
    }
    VonkSaves.folder = path;
    // The page read the folder in from this store before main ran: what it holds now is
    // what IndexedDB holds.
    var mount = node.mount.mountpoint;
    VonkSaves.db = IDBFS.dbs[mount] || null;
    VonkSaves.sent = {};
    if (VonkSaves.db && mount === path) {
      var files = VonkSaves.local();
      Object.keys(files).forEach(function (p) { VonkSaves.sent[p] = files[p].contents || true; });
    } else {
      VonkSaves.db = null;  // a folder inside the mount: FS.syncfs writes the whole mount
    }
    return 1;
  },

  // A store's commit is under way (its hook calls this): its files are sent once the running
  // code has returned to the browser.
  vonk_saves_changed__deps: ['$VonkSaves'],
  vonk_saves_changed: function () {
    if (VonkSaves.folder) VonkSaves.later();
  },

  // The folder's files are whole now (a commit reached its file, a file was replaced, a store
  // closed): sent at once.
  vonk_saves_written__deps: ['$VonkSaves'],
  vonk_saves_written: function () {
    if (VonkSaves.folder) VonkSaves.push();
  },
});
