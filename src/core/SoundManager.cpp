/*
 * Passes music and effect calls to the engine's audio, filtered by two options, effectOn_ and
 * volume_. track_ keeps the wanted music while it is silent, so setBgVolume() can hand it back to
 * playBg(). Stopping the music leaves track_ in place.
 */
#include "core/SoundManager.h"

#include "engine/services/Audio.h"

namespace quorvane {

namespace {
engine::Audio& audio() { return engine::Audio::get(); }
}  // namespace

void SoundManager::pause() {
  if (effectOn_) audio().pauseAllEffects();
  if (volume_ > 0) audio().pauseMusic();
}

void SoundManager::resume() {
  if (effectOn_) audio().resumeAllEffects();
  if (volume_ > 0) audio().resumeMusic();
}

unsigned SoundManager::playEffect(const std::string& file, bool loop) {
  if (!effectOn_) return 0;
  return audio().playEffect(file, loop, 1.0f, 0.0f, 1.0f);
}

void SoundManager::stopEffect(unsigned id) { audio().stopEffect(id); }

void SoundManager::stopEffect() { audio().stopAllEffects(); }

void SoundManager::playBg(const std::string& track) {
  if (volume_ > 0) {
    // Asking for the track already playing does not restart it; only the volume is applied.
    if (track != track_ || !audio().musicPlaying()) audio().playMusic(track, true);
    audio().setMusicVolume(volume_);
  }
  track_ = track;
}

void SoundManager::stopBg() {
  if (!track_.empty() && audio().musicPlaying()) audio().stopMusic();
}

void SoundManager::setEffectStatus(bool on) {
  effectOn_ = on;
  if (on) {
    audio().setEffectsVolume(0.5f);
  } else {
    audio().stopAllEffects();
  }
}

void SoundManager::setBgVolume(float volume) {
  volume_ = volume;
  if (volume == 0) {
    stopBg();
    return;
  }
  // playBg() gets a reference to track_ here and assigns it to itself, which std::string allows.
  if (!track_.empty()) playBg(track_);
  audio().setMusicVolume(volume);
}

}  // namespace quorvane
