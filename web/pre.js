// Runs inside the game's module before main(): the player's data folder is the browser's IndexedDB
// (IDBFS), loaded into memory before the game starts and copied back after each commit of the
// settings store, and when the page is hidden or closed.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
    ENV.HAULAGE_ROOT = '/game';
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    addRunDependency('saved-data');
    FS.syncfs(true, function (error) {
        if (error) console.warn('haulage: the saved data cannot be read (' + error + '); starting afresh');
        removeRunDependency('saved-data');
    });
});

// One copy at a time; a commit made during a copy starts another when it ends.
(function () {
    var copying = false;
    var again = false;
    Module.persistData = function () {
        if (copying) {
            again = true;
            return;
        }
        copying = true;
        FS.syncfs(false, function (error) {
            copying = false;
            if (error) console.warn('haulage: the saved data cannot be written (' + error + ')');
            if (again) {
                again = false;
                Module.persistData();
            }
        });
    };
    if (typeof window !== 'undefined') {
        window.addEventListener('pagehide', function () { Module.persistData(); });
        document.addEventListener('visibilitychange', function () {
            if (document.visibilityState === 'hidden') Module.persistData();
        });
    }
})();
