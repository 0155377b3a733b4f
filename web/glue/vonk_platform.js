// The browser's side of the platform layer (src/host/**/web/): the frame wait, the
// network state, the device id and the saves' folder in IndexedDB. Linked with
// --js-library; the functions named in ASYNCIFY_IMPORTS suspend the program meanwhile.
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
  vonk_wait_frame__deps: ['$VonkFrames'],
  vonk_wait_frame: function () {
    // The frame just drawn is on the canvas when the browser next paints.
    if (!VonkFrames.shown) {
      VonkFrames.shown = true;
      if (Module['vonkFirstFrame']) Module['vonkFirstFrame']();
    }
    return Asyncify.handleSleep(function (wakeUp) {
      requestAnimationFrame(function () {
        wakeUp();
      });
    });
  },

  vonk_online: function () {
    return navigator.onLine ? 1 : 0;
  },

  // The stored id into out (33 bytes), 1; 0 when there is none or storage is refused.
  vonk_device_id_read__deps: ['$stringToUTF8'],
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

  vonk_device_id_write__deps: ['$UTF8ToString'],
  vonk_device_id_write: function (id) {
    try {
      localStorage.setItem('vonk-device-id', UTF8ToString(id));
      return 1;
    } catch (e) {
      return 0;
    }
  },

  // Mounts IndexedDB at the folder and reads what it holds before the stores open.
  vonk_saves_open__deps: ['$VonkSaves', '$UTF8ToString'],
  vonk_saves_open: function (folder) {
    var path = UTF8ToString(folder);
    var watch = function () {
      VonkSaves.folder = path;
      // A tab that is closed or hidden writes what is left.
      window.addEventListener('pagehide', VonkSaves.push);
      document.addEventListener('visibilitychange', function () {
        if (document.visibilityState === 'hidden') VonkSaves.push();
      });
    };
    // The page may have mounted and read it in already, before the program started.
    try {
      var found = FS.lookupPath(path, {follow: true}).node;
      if (found.mount && found.mount.type === IDBFS && found.mount.mountpoint === path) {
        watch();
        return 1;
      }
    } catch (e) {
      // not there yet: made below
    }
    return Asyncify.handleSleep(function (wakeUp) {
      try {
        FS.mkdirTree(path);
        FS.mount(IDBFS, {}, path);
      } catch (e) {
        err('saves: cannot mount IndexedDB at ' + path + ': ' + e);
        wakeUp(0);
        return;
      }
      FS.syncfs(true, function (error) {
        if (error) err('saves: cannot read IndexedDB: ' + error);
        watch();
        wakeUp(error ? 0 : 1);
      });
    });
  },

  // A save changed the folder: written to IndexedDB once the running code has finished
  // (after the store's commit, whose hook calls this).
  vonk_saves_changed__deps: ['$VonkSaves'],
  vonk_saves_changed: function () {
    if (!VonkSaves.folder) return;
    setTimeout(VonkSaves.push, 0);
  },
});
