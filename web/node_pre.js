// The game under node reads the machine's own files (NODERAWFS) and, as a native program would, its
// environment: HAULAGE_ROOT, HOME, the XDG folders and the temporary folder.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
    Object.assign(ENV, process.env);
});
