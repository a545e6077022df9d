// JavaScript that the program links with. SDL's audio and timer code calls
// two of emscripten's helpers without asking for them; this asks.
mergeInto(LibraryManager.library, {
  kestrune_web_link_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  kestrune_web_link_helpers: function () {},
});
