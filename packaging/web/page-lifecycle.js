// A tab put out of sight (another tab in front, the browser minimised) pauses a run, as the
// desktop pauses when its window loses the focus, and the time it spends hidden never
// reaches a frame; a tab closed or reloaded keeps what the run reached, as quitting keeps it
// on the desktop. The game's browser main loop answers (src/app/MainLoop.cpp).
(function () {
  'use strict';
  function tellGame(name) {
    // Before the game has started (its data still downloading) there is nothing to keep.
    if (!runtimeInitialized || ABORT) return;
    Module['_' + name]();
  }
  document.addEventListener('visibilitychange', function () {
    tellGame(document.visibilityState === 'hidden' ? 'velkora_page_hidden' : 'velkora_page_shown');
  });
  window.addEventListener('pagehide', function () { tellGame('velkora_page_left'); });
  // A tab opened behind another starts its game out of sight.
  Module['postRun'] = Module['postRun'] || [];
  Module['postRun'].push(function () {
    if (document.visibilityState === 'hidden') tellGame('velkora_page_hidden');
  });
})();
