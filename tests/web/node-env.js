// The tests' getenv reads node's environment, as a native test reads its own (emscripten hands a
// program only a few defaults): PARKOUR_ALLOC_TRACE=1 and the like work under node too.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  if (typeof process === 'object' && process.env) Object.assign(ENV, process.env);
});
