// A sound file as the game plays one: our check of its bytes, then the
// mixer's decode, as music (opened for streaming) and as an effect (decoded
// whole), on SDL's dummy audio driver.
#include <SDL.h>

#include "FuzzSupport.h"
#include "engine/services/Audio.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::useEngine();
  static const bool opened = [] {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    return engine::Audio::openDevice();
  }();
  if (!opened) std::abort();  // the mixer must be there, or nothing is fuzzed
  fuzzsupport::writeScratch("fuzz/sound.mp3", fuzzsupport::text(data, size));
  engine::Audio& audio = engine::Audio::get();
  audio.preloadMusic("fuzz/sound.mp3");
  audio.playEffect("fuzz/sound.mp3");
  audio.unloadSounds();
  fuzzsupport::endRun();
  return 0;
}
