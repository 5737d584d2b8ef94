// The game's saved data in the browser, the part of tavlo.js that runs before the
// program. The player writes its save folder, in memory; IndexedDB keeps that folder
// between visits, one store per page folder; localStorage holds a copy of each file
// the game saved until IndexedDB has it, since a page going away gets no answer from
// IndexedDB again and a write it began there may be dropped, where localStorage
// keeps a write at once. A file too large for localStorage is copied, as the page is
// hidden or goes away, into a database of copies of its own, in one write that asks
// nothing first and that no write of the store's can be queued ahead of, so it lands
// when the page is given the moment to make it; since a busy tab closed at once may
// not be, the page says once that such a game's last seconds may be lost. Every copy
// carries the time of the save it holds, and no write replaces a newer save: two tabs
// of one game each write only what their own game saved, and an idle tab's older
// state never wins over a newer one.
(function () {
  "use strict";

  const savesRoot = "/tavlo-saves/";
  // A folder further down than the first names went, so no first name is one of these.
  const pagesRoot = savesRoot + "pages/";
  const copyPrefix = "tavlo-kept:";
  // IDBFS keeps a mounted folder's files in this object store, each under its path
  // as {timestamp, mode, contents}, with an index of the timestamps; writes made here
  // take the same form, so the mount reads them back.
  const fileStore = "FILE_DATA";
  const timeIndex = "timestamp";
  // Bytes turned into characters per call: well under any engine's argument limit.
  const charChunk = 8192;
  const warned = {};
  // The size of the smallest file whose copy localStorage had no room for: copies as
  // large are not tried again, each try costing a copy of the whole file.
  let noRoomFrom = Infinity;
  // The database of the copies localStorage cannot hold: each a record {time, bytes}
  // under its file's path and the page's key.
  const copyDatabase = "tavlo-kept";
  const copyRecords = "copies";
  let copies = null;  // that database, once open
  // Each page keeps its copies under keys of its own, "PATH/PAGE", so that no tab's
  // copy, put without reading what is there, replaces another tab's newer one.
  const page = Date.now().toString(36) + "-" + Math.random().toString(36).slice(2);
  // The names of the files whose latest save localStorage holds no copy of.
  const uncopied = {};

  function warnOnce(what, error) {
    // Said once each: the game keeps running, and the other store still gets its data.
    if (warned[what]) return;
    warned[what] = true;
    console.warn(what + " failed: " + error);
  }

  // Letters, digits and "-" stand as they are; every other byte, "_" too, is written
  // as "_" and two hex digits, so two addresses that differ anywhere give two names.
  function escapedName(text) {
    let name = "";
    new TextEncoder().encode(text).forEach(function (byte) {
      const c = String.fromCharCode(byte);
      name += /[A-Za-z0-9-]/.test(c) ? c : "_" + byte.toString(16).padStart(2, "0");
    });
    return name;
  }

  // A game is its page's folder, where index.html and game.tavlo lie side by side, so
  // /game/ and /game/index.html are one game with one store.
  function pageFolder(pathname) {
    return pathname.slice(0, pathname.lastIndexOf("/") + 1) || "/";
  }

  function saveFolder(pathname) {
    return pagesRoot + escapedName(pageFolder(pathname));
  }

  // The stores earlier pages kept this game's saves in: one per whole address, which
  // gave /game/ and /game/index.html a store each, and before those a name that two
  // addresses could share.
  function earlierFolders(pathname) {
    const folder = pageFolder(pathname);
    const current = saveFolder(pathname);
    const names = [];
    [pathname, folder + "index.html", folder].forEach(function (route) {
      [pagesRoot + escapedName(route), savesRoot + (route.replace(/[^A-Za-z0-9_-]+/g, "_") || "_")]
        .forEach(function (name) {
          if (name !== current && names.indexOf(name) < 0) names.push(name);
        });
    });
    return names;
  }

  function filesOf(folder) {
    if (!FS.analyzePath(folder).exists) return [];
    return FS.readdir(folder).filter(function (name) {
      return FS.isFile(FS.stat(folder + "/" + name).mode);
    });
  }

  // The time of the save a file holds: the player's write, or the write it was taken from.
  function fileTime(path) {
    return FS.analyzePath(path).exists ? FS.stat(path).mtime.getTime() : -Infinity;
  }

  function placeFile(path, bytes, time) {
    FS.writeFile(path, bytes);
    FS.utime(path, time, time);
  }

  function localStore() {
    try {
      return window.localStorage;
    } catch (error) {
      return null;  // storage turned off for the site
    }
  }

  // A copy is {"time": T, "bytes": B}: T the save's time in milliseconds, B each byte
  // of the file as one character.
  function copyText(time, bytes) {
    let chars = "";
    for (let i = 0; i < bytes.length; i += charChunk) {
      chars += String.fromCharCode.apply(null, bytes.subarray(i, i + charChunk));
    }
    return JSON.stringify({ time: time, bytes: chars });
  }

  function readCopy(text) {
    let copy = null;
    try { copy = JSON.parse(text); } catch (error) { return null; }
    if (!copy || typeof copy.time !== "number" || typeof copy.bytes !== "string") return null;
    return { time: copy.time, bytes: Uint8Array.from(copy.bytes, function (c) { return c.charCodeAt(0); }) };
  }

  // The time of the save a copy holds, read from the copy's head when it starts with it
  // (every copy is written so): a game that saves much is not parsed whole at each
  // save. No copy, or one that cannot be read, is older than every save.
  function copyTime(text) {
    if (text === null) return -Infinity;
    const head = /^\{"time":(\d+)[,}]/.exec(text.slice(0, 32));
    if (head) return +head[1];
    const copy = readCopy(text);
    return copy ? copy.time : -Infinity;
  }

  // A save this page's game made is newer than every save of that file the page has
  // seen, whatever the clock says: one that a clock set back put before them is
  // stamped just after the newest. `seen` holds, by file name, the time of the save
  // the page last saw in it.
  function stampSaves(folder, seen) {
    filesOf(folder).forEach(function (name) {
      const path = folder + "/" + name;
      let time = fileTime(path);
      if (time === seen[name]) return;
      if (seen[name] !== undefined && time < seen[name]) {
        time = seen[name] + 1;
        FS.utime(path, time, time);
      }
      seen[name] = time;
    });
  }

  function writeLocalStorage(folder) {
    const store = localStore();
    filesOf(folder).forEach(function (name) {
      const path = folder + "/" + name;
      const key = copyPrefix + path;
      const stat = FS.stat(path);
      const time = stat.mtime.getTime();
      uncopied[name] = true;
      if (!store || stat.size >= noRoomFrom) return;
      try {
        if (copyTime(store.getItem(key)) < time) store.setItem(key, copyText(time, FS.readFile(path)));
        delete uncopied[name];  // this save, or a newer one, is there
      } catch (error) {
        if (error && error.name === "QuotaExceededError") {
          // Only a page given the time to write as it goes away keeps this save's last seconds: the page says so.
          if (noRoomFrom === Infinity && Module.tavloNotice) Module.tavloNotice("large");
          noRoomFrom = Math.min(noRoomFrom, stat.size);
        }
        warnOnce("Keeping the game's data in the browser", error);
      }
    });
  }

  function openCopies(done) {
    let request = null;
    try {
      request = window.indexedDB.open(copyDatabase, 1);
    } catch (error) {
      return done();  // no IndexedDB: the store itself is gone too
    }
    request.onupgradeneeded = function () { request.result.createObjectStore(copyRecords); };
    request.onsuccess = function () {
      copies = request.result;
      done();
    };
    request.onerror = function (event) {
      warnOnce("Opening the game's kept data in the browser", request.error);
      event.preventDefault();
      done();
    };
  }

  // As the page goes away: the saves localStorage holds no copy of go to the database
  // of copies, put at once and committed, with nothing read first.
  // `kept` holds, by name, the time of the save last put there.
  function writeLeavingCopies(folder, kept) {
    const names = Object.keys(uncopied).filter(function (name) {
      const time = fileTime(folder + "/" + name);
      return time !== -Infinity && kept[name] !== time;
    });
    if (!copies || names.length === 0) return;
    try {
      const transaction = copies.transaction([copyRecords], "readwrite");
      const store = transaction.objectStore(copyRecords);
      names.forEach(function (name) {
        const path = folder + "/" + name;
        kept[name] = fileTime(path);
        store.put({ time: kept[name], bytes: FS.readFile(path) }, path + "/" + page);
      });
      transaction.onerror = function (event) {
        warnOnce("Keeping the game's data in the browser", transaction.error);
        event.preventDefault();
      };
      if (typeof transaction.commit === "function") transaction.commit();
    } catch (error) {
      warnOnce("Keeping the game's data in the browser", error);
    }
  }

  // A copy whose save IndexedDB now holds (or a newer one) is done with; one that a
  // page wrote since, holding a newer save, stays.
  function forgetCopies(copyFolders, name, heldTime) {
    const store = localStore();
    if (!store) return;
    copyFolders.forEach(function (folder) {
      const key = copyPrefix + folder + "/" + name;
      try {
        const text = store.getItem(key);
        if (text !== null && copyTime(text) <= heldTime) store.removeItem(key);
      } catch (error) {
        warnOnce("Tidying the game's data in the browser", error);
      }
    });
  }

  // Each file goes to IndexedDB unless its record there holds the same save or a newer
  // one: the check and the write are one transaction, which no other tab's write
  // can come between.
  function writeIndexedDb(folder, copyFolders) {
    const files = filesOf(folder).map(function (name) {
      const path = folder + "/" + name;
      const stat = FS.stat(path);
      return { name: name, path: path, time: stat.mtime.getTime(), mode: stat.mode, contents: FS.readFile(path) };
    });
    if (files.length === 0) return;
    IDBFS.getDB(folder, function (error, db) {
      if (error) return warnOnce("Saving the game's data in the browser", error);
      let transaction = null, store = null, times = null;
      try {
        transaction = db.transaction([fileStore], "readwrite");
        store = transaction.objectStore(fileStore);
        times = store.index(timeIndex);
      } catch (failure) {
        return warnOnce("Saving the game's data in the browser", failure);
      }
      const held = {};
      // The records' times come from the store's index of them: reading a record
      // itself would read its whole file too.
      const recordTimes = {};
      times.openKeyCursor().onsuccess = function (event) {
        const cursor = event.target.result;
        if (cursor) {
          if (cursor.key instanceof Date) recordTimes[cursor.primaryKey] = cursor.key.getTime();
          cursor.continue();
          return;
        }
        files.forEach(function (file) {
          const recordTime = file.path in recordTimes ? recordTimes[file.path] : -Infinity;
          held[file.name] = Math.max(recordTime, file.time);
          if (recordTime >= file.time) return;
          store.put({ timestamp: new Date(file.time), mode: file.mode, contents: file.contents }, file.path);
        });
      };
      transaction.oncomplete = function () {
        Object.keys(held).forEach(function (name) { forgetCopies(copyFolders, name, held[name]); });
      };
      transaction.onerror = function (event) {
        warnOnce("Saving the game's data in the browser", transaction.error);
        event.preventDefault();
      };
    });
  }

  // Only the stores that exist are opened: opening one makes it.
  function existingStores(names, done) {
    const databases = window.indexedDB;
    if (!databases || typeof databases.databases !== "function") return done(names);
    databases.databases().then(function (list) {
      const have = list.map(function (database) { return database.name; });
      done(names.filter(function (name) { return have.indexOf(name) >= 0; }));
    }, function () { done(names); });
  }

  // A game whose store holds nothing yet starts from the newest of what the earlier
  // stores held, so an updated page keeps its player's saves. They stay as they are.
  function takeEarlierStores(folder, earlier, done) {
    if (filesOf(folder).length > 0) return done(false);
    existingStores(earlier, function (stores) {
      if (stores.length === 0) return done(false);
      stores.forEach(function (store) {
        FS.mkdirTree(store);
        FS.mount(IDBFS, {}, store);
      });
      FS.syncfs(true, function (error) {
        if (error) warnOnce("Reading the game's earlier data in the browser", error);
        let taken = false;
        stores.forEach(function (store) {
          filesOf(store).forEach(function (name) {
            const from = store + "/" + name;
            const time = fileTime(from);
            if (time <= fileTime(folder + "/" + name)) return;
            placeFile(folder + "/" + name, FS.readFile(from), time);
            taken = true;
          });
          FS.unmount(store);
        });
        done(taken);
      });
    });
  }

  // Copies newer than what the store gave are taken back; true when there were copies
  // at all, which the store is then written for, so that they can go.
  function takeCopies(folder, copyFolders) {
    const store = localStore();
    if (!store) return false;
    const keys = [];
    try {
      for (let i = 0; i < store.length; ++i) keys.push(store.key(i));
    } catch (error) {
      return false;
    }
    let found = false;
    copyFolders.forEach(function (from) {
      const prefix = copyPrefix + from + "/";
      keys.forEach(function (key) {
        if (!key || !key.startsWith(prefix)) return;
        const name = key.slice(prefix.length);
        if (name === "" || name.indexOf("/") >= 0) return;
        found = true;
        const copy = readCopy(store.getItem(key));
        const path = folder + "/" + name;
        if (copy && copy.time > fileTime(path)) placeFile(path, copy.bytes, copy.time);
      });
    });
    return found;
  }

  // The database of copies, read as the page opens: a copy newer than the folder's
  // file is taken back (the newest, of several pages' copies), one the folder's store
  // holds (or holds a newer save of) goes.
  // Nothing else touches the database while the page runs, so that no transaction is
  // queued ahead of the copy written as it goes away. `done` is told whether it held
  // any copy newer than the store's.
  function takeDatabaseCopies(folder, copyFolders, done) {
    if (!copies) return done(false);
    let taken = false;
    let transaction = null;
    try {
      transaction = copies.transaction([copyRecords], "readwrite");
    } catch (error) {
      warnOnce("Reading the game's kept data in the browser", error);
      return done(false);
    }
    const store = transaction.objectStore(copyRecords);
    copyFolders.forEach(function (from) {
      const prefix = from + "/";
      const cursor = store.openCursor(IDBKeyRange.bound(prefix, prefix + "\uffff"));
      cursor.onsuccess = function () {
        const at = cursor.result;
        if (!at) return;
        const parts = String(at.key).slice(prefix.length).split("/");
        const name = parts[0];
        const copy = at.value;
        const path = folder + "/" + name;
        if (parts.length !== 2 || name === "" || !copy || typeof copy.time !== "number" ||
            !(copy.bytes instanceof Uint8Array) || copy.time <= fileTime(path)) {
          at.delete();
        } else {
          placeFile(path, copy.bytes, copy.time);
          taken = true;
        }
        at.continue();
      };
    });
    transaction.oncomplete = function () { done(taken); };
    transaction.onabort = function () {
      warnOnce("Reading the game's kept data in the browser", transaction.error);
      done(taken);
    };
  }

  // The folder the player saves in for the page at `pathname`.
  Module.tavloSaveFolder = saveFolder;

  // Mounts the page's store at its save folder, reads it, takes what earlier stores and
  // copies hold that is newer, and calls `ready`. From then on the program writes through
  // Module.tavloWriteLocalStorage and Module.tavloWriteIndexedDb, and, as the page goes
  // away, Module.tavloWriteLeavingCopies.
  Module.tavloOpenSaves = function (pathname, ready) {
    const folder = saveFolder(pathname);
    const earlier = earlierFolders(pathname);
    const copyFolders = [folder].concat(earlier);
    FS.mkdirTree(folder);
    FS.mount(IDBFS, {}, folder);
    FS.syncfs(true, function (error) {
      if (error) warnOnce("Reading the game's data in the browser", error);
      takeEarlierStores(folder, earlier, function (takenFromStores) {
        openCopies(function () {
          takeDatabaseCopies(folder, copyFolders, function (keptCopies) {
            const copied = takeCopies(folder, copyFolders);
            const seen = {};
            const kept = {};
            stampSaves(folder, seen);
            Module.tavloWriteLocalStorage = function () {
              stampSaves(folder, seen);
              writeLocalStorage(folder);
            };
            Module.tavloWriteIndexedDb = function () {
              stampSaves(folder, seen);
              writeIndexedDb(folder, copyFolders);
            };
            Module.tavloWriteLeavingCopies = function () {
              stampSaves(folder, seen);
              writeLeavingCopies(folder, kept);
            };
            if (takenFromStores || keptCopies || copied) writeIndexedDb(folder, copyFolders);
            ready();
          });
        });
      });
    });
  };
})();
