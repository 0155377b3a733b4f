// The browser's side of the platform layer (src/host/**/web/): the frame wait, the
// network state, the device id and the saves' folder in IndexedDB. Linked with
// --js-library; vonk_wait_frame (named in ASYNCIFY_IMPORTS) suspends the program.
mergeInto(LibraryManager.library, {
  $VonkSaves: {
    folder: null,
    syncing: false,
    again: false,
    failed: false,
    // One FS.syncfs at a time; a change while one runs is written by another after it.
    push: function () {
      if (VonkSaves.syncing) {
        VonkSaves.again = true;
        return;
      }
      VonkSaves.syncing = true;
      VonkSaves.again = false;
      FS.syncfs(false, function (error) {
        VonkSaves.syncing = false;
        if (error && !VonkSaves.failed) {
          VonkSaves.failed = true;
          err('saves: cannot write to IndexedDB: ' + error);
        }
        if (VonkSaves.again) VonkSaves.push();
      });
    },
  },

  $VonkFrames: {shown: false},
  // SDL's own browser code calls autoResumeAudioContext and dynCall, which nothing else
  // pulls into the runtime.
  vonk_wait_frame__deps: ['$VonkFrames', '$autoResumeAudioContext', '$dynCall'],
  vonk_wait_frame: function (onlyYield) {
    // The frame just drawn is on the canvas when the browser next paints.
    if (!VonkFrames.shown) {
      VonkFrames.shown = true;
      if (Module['vonkFirstFrame']) Module['vonkFirstFrame']();
    }
    return Asyncify.handleSleep(function (wakeUp) {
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
    for (;;) {
      try {
        var node = FS.lookupPath(at).node;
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
      // A tab that is closed or hidden writes what is left.
      window.addEventListener('pagehide', VonkSaves.push);
      document.addEventListener('visibilitychange', function () {
        if (document.visibilityState === 'hidden') VonkSaves.push();
      });
    }
    VonkSaves.folder = path;
    return 1;
  },

  // A save changed the folder: written to IndexedDB once the running code has finished
  // (after the store's commit, whose hook calls this).
  vonk_saves_changed__deps: ['$VonkSaves'],
  vonk_saves_changed: function () {
    if (!VonkSaves.folder) return;
    setTimeout(VonkSaves.push, 0);
  },
});
