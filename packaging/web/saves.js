// The game's kept files (best score, last run, settings) live in /velkora-saves, backed by
// the browser's IndexedDB. The folder is filled from it before the game starts, so the
// first frame already sees what an earlier visit saved; a browser whose storage is empty
// or cleared simply starts the game fresh. The page reaches the files through Module.FS
// (to download the last run).
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  Module['FS'] = FS;
  FS.mkdir('/velkora-saves');
  FS.mount(IDBFS, {}, '/velkora-saves');
  addRunDependency('velkora-saves');
  FS.syncfs(true, function (error) {
    if (error) console.warn('SAVE: the browser storage could not be read; this visit starts fresh: ' + error);
    removeRunDependency('velkora-saves');
  });
});
