// What the JavaScript of SDL's audio and timers calls, which Emscripten brings in only for its
// own SDL port: pulled in through this one entry (DEFAULT_LIBRARY_FUNCS_TO_INCLUDE).
mergeInto(LibraryManager.library, {
  mirelock_sdl_support__deps: ['$autoResumeAudioContext', '$dynCall'],
  mirelock_sdl_support: function() {},
});
