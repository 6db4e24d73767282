// Runs before the game's main (emcc --pre-js). The store's folder, /persist (the page passes
// --data-dir /persist), lives in the page's IndexedDB: it is loaded before main runs and written
// back by Module.flushStore, which the game calls every few seconds and when the page hides.
// Under node (the headless runs) there is no IndexedDB and the folder stays in memory.
Module['preRun'] = [].concat(Module['preRun'] || [], function () {
  FS.mkdir('/persist');
  if (typeof indexedDB === 'undefined') return;
  FS.mount(IDBFS, {}, '/persist');
  addRunDependency('store');
  FS.syncfs(true, function (error) {
    if (error) err('store: the saved files could not be read (' + error + '); starting empty');
    removeRunDependency('store');
  });
});

var storeFlushing = false;
var storeFlushAgain = false;
Module['flushStore'] = function () {
  if (typeof indexedDB === 'undefined') return;
  // One write at a time; a request during a write runs once it is done.
  if (storeFlushing) {
    storeFlushAgain = true;
    return;
  }
  storeFlushing = true;
  FS.syncfs(false, function (error) {
    storeFlushing = false;
    if (error) err('store: the files could not be saved (' + error + ')');
    if (storeFlushAgain) {
      storeFlushAgain = false;
      Module['flushStore']();
    }
  });
};
