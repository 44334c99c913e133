// The game's kept files (best score, best and last run, settings) live in /velkora-saves, in
// memory, and last in the browser's IndexedDB. Every tab of the site holds its own copy of
// the folder, filled from the storage before the game starts; after each save the folder and
// the storage are merged file by file (save-merge.js), so a tab never undoes what another
// saved, and a storage that could not be read at start-up is merged later, never
// overwritten. A tab being hidden or closed copies what it saved at once (copyAtOnce): the
// merge reads before it writes, and a page going away does not live to see the answer.
// A copy that fails says so in the console and to the game, which tells the player. The
// page reaches the files through Module.FS (to download the last run).
(function () {
  'use strict';
  const kFolder = '/velkora-saves';
  // The database emscripten's IDBFS kept the folder in, as earlier visits left it.
  const kDatabase = kFolder;
  const kDatabaseVersion = 21;
  const kStore = 'FILE_DATA';

  // The open connection, kept so that a copy can start at once; null until it opens, and
  // again when the player clears the site's data (the browser asks it to close).
  let database = null;
  // The storage's files as this tab last read or wrote them: name -> {time, bytes, mode};
  // until a merge has read the storage once, a copy cannot go by it.
  let storageSeen = new Map();
  let storageRead = false;
  // The time of each file as the tab and the storage last both held it.
  const agreed = new Map();
  // What a copy sent at once is writing, name -> time, until the storage answers: a second
  // call meanwhile (the tab closed, then hidden as it goes) does not send it again.
  const inFlight = new Map();
  let merging = false;
  let mergeAgain = false;
  // Other tabs of the site hear of every copy and merge it in, so each keeps a fresh view.
  const otherTabs = typeof BroadcastChannel === 'function' ? new BroadcastChannel('velkora-saves') : null;

  function withDatabase(use) {
    if (database) return use(null, database);
    let request;
    try {
      request = indexedDB.open(kDatabase, kDatabaseVersion);
    } catch (error) {
      return use(error);
    }
    request.onupgradeneeded = function () {
      const opened = request.result;
      const store = opened.objectStoreNames.contains(kStore)
        ? request.transaction.objectStore(kStore) : opened.createObjectStore(kStore);
      if (!store.indexNames.contains('timestamp')) store.createIndex('timestamp', 'timestamp', {unique: false});
    };
    request.onsuccess = function () {
      database = request.result;
      database.onversionchange = function () {
        database.close();
        database = null;
      };
      database.onclose = function () { database = null; };
      use(null, database);
    };
    request.onerror = function (event) {
      event.preventDefault();
      use(request.error);
    };
  }

  function pathOf(name) {
    return kFolder + '/' + name;
  }

  function readFolder() {
    const files = new Map();
    for (const name of FS.readdir(kFolder)) {
      // '.', '..' and a save still being written
      if (name.startsWith('.')) continue;
      const stat = FS.stat(pathOf(name));
      if (!FS.isFile(stat.mode)) continue;
      files.set(name, {time: stat.mtime.getTime(), bytes: FS.readFile(pathOf(name)), mode: stat.mode});
    }
    return files;
  }

  function writeToFolder(name, entry) {
    FS.writeFile(pathOf(name), entry.bytes);
    FS.utime(pathOf(name), entry.time, entry.time);
    agreed.set(name, entry.time);
  }

  function stored(entry) {
    return {timestamp: new Date(entry.time), mode: entry.mode, contents: entry.bytes};
  }

  // What this tab saved that the storage, as last seen, lacks.
  function unsavedCopies(files) {
    const local = files || readFolder();
    const names = VelkoraSaveMerge.plan(local, storageSeen, agreed).push;
    return names.filter((name) => inFlight.get(name) !== local.get(name).time);
  }

  function putAll(store, local, names) {
    for (const name of names) store.put(stored(local.get(name)), pathOf(name));
  }

  function noteCopied(local, names) {
    for (const name of names) {
      agreed.set(name, local.get(name).time);
      storageSeen.set(name, local.get(name));
    }
    if (names.length && otherTabs) otherTabs.postMessage('saved');
  }

  function reportFailedCopy(error) {
    console.warn('SAVE: the saves could not reach the browser storage: ' + error);
    if (typeof Module['_velkora_storage_copy_failed'] === 'function') Module['_velkora_storage_copy_failed']();
  }

  // One transaction reads the whole storage, copies in what is new there, and writes what
  // is new here: tabs merging at the same moment take turns.
  function merge(whenDone) {
    let finished = false;
    const done = function (error) {
      if (finished) return;
      finished = true;
      whenDone(error);
    };
    withDatabase(function (error, opened) {
      if (error) return done(error);
      let transaction;
      try {
        transaction = opened.transaction(kStore, 'readwrite');
      } catch (failure) {
        return done(failure);
      }
      const store = transaction.objectStore(kStore);
      const seen = new Map();
      let local = new Map();
      let pushed = [];
      const cursor = store.openCursor();
      cursor.onsuccess = function () {
        const at = cursor.result;
        if (at) {
          const found = VelkoraSaveMerge.fromStored(at.key, at.value, kFolder);
          if (found) seen.set(found.name, found.entry);
          at.continue();
          return;
        }
        local = readFolder();
        const steps = VelkoraSaveMerge.plan(local, seen, agreed);
        for (const name of steps.pull) writeToFolder(name, seen.get(name));
        try {
          putAll(store, local, steps.push);
          pushed = steps.push;
          if (transaction.commit) transaction.commit();
        } catch (failure) {
          done(failure);
          transaction.abort();
        }
      };
      transaction.oncomplete = function () {
        storageSeen = seen;
        storageRead = true;
        noteCopied(local, pushed);
        done(null);
      };
      transaction.onabort = function () {
        done(transaction.error || new Error('the copy was cut short'));
      };
    });
  }

  // After a save: the saves of one frame go in one merge, and a save during a merge asks
  // for one more after it.
  function saved() {
    if (merging) {
      mergeAgain = true;
      return;
    }
    merging = true;
    setTimeout(function next() {
      mergeAgain = false;
      merge(function (error) {
        if (error && unsavedCopies().length) reportFailedCopy(error);
        if (mergeAgain) setTimeout(next, 0);
        else merging = false;
      });
    }, 0);
  }

  // Writes what this tab saved, by what it last knew of the storage, in one transaction
  // sent before this returns.
  function copyAtOnce() {
    const local = readFolder();
    const names = unsavedCopies(local);
    if (!names.length) return;
    if (!database || !storageRead) {
      saved();
      return;
    }
    let transaction;
    try {
      transaction = database.transaction(kStore, 'readwrite');
      putAll(transaction.objectStore(kStore), local, names);
      if (transaction.commit) transaction.commit();
      for (const name of names) inFlight.set(name, local.get(name).time);
    } catch (error) {
      reportFailedCopy(error);
      try {
        if (transaction) transaction.abort();
      } catch (alreadyOver) {
        // nothing was left to abort
      }
      return;
    }
    const answered = function () {
      for (const name of names) inFlight.delete(name);
    };
    transaction.oncomplete = function () {
      answered();
      noteCopied(local, names);
    };
    transaction.onabort = function () {
      answered();
      reportFailedCopy(transaction.error || new Error('the copy was cut short'));
    };
  }

  Module['velkoraSaves'] = {saved: saved, copyAtOnce: copyAtOnce};
  if (otherTabs) otherTabs.onmessage = saved;

  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    Module['FS'] = FS;
    FS.mkdir(kFolder);
    addRunDependency('velkora-saves');
    merge(function (error) {
      if (error) console.warn('SAVE: the browser storage could not be read; this visit starts without it: ' + error);
      removeRunDependency('velkora-saves');
    });
  });
})();
