/*
 * Holds the one active audio engine and implements the recording one, which makes no sound.
 * Callers reach the engine through get(), which creates a recorder on first use, and install()
 * swaps it. Requests are logged in call order while separate fields track the music state and the
 * running effect ids, so both what was asked and what came of it can be inspected.
 */
#include "engine/services/Audio.h"

#include <algorithm>

namespace engine {

namespace {

// A function-local static, so the slot exists on first use even when another static's constructor
// asks for audio.
std::unique_ptr<Audio>& activeAudio() {
  static std::unique_ptr<Audio> active;
  return active;
}

float clampUnit(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

Audio& Audio::get() {
  auto& active = activeAudio();
  if (!active) active = std::make_unique<RecordingAudio>();
  return *active;
}

void Audio::install(std::unique_ptr<Audio> audio) {
  auto& active = activeAudio();
  active.reset();  // an open device closes before the next one takes over
  active = audio ? std::move(audio) : std::make_unique<RecordingAudio>();
}

void Audio::shutdown() { install(nullptr); }

RecordingAudio* Audio::recorder() { return dynamic_cast<RecordingAudio*>(&get()); }

bool RecordingAudio::playable(const std::string& path) const {
  return !path.empty() && std::find(missing_.begin(), missing_.end(), path) == missing_.end();
}

void RecordingAudio::preloadMusic(const std::string& path) {
  calls_.push_back({"preloadMusic", path});
}

void RecordingAudio::playMusic(const std::string& path, bool loop) {
  calls_.push_back({"playMusic", path, 0, loop});
  // An unplayable file still replaces the path and clears the pause, so a later resume cannot
  // bring the earlier music back.
  musicPath_ = path;
  musicPlaying_ = playable(path);
  musicPaused_ = false;
}

void RecordingAudio::stopMusic() {
  calls_.push_back({"stopMusic", ""});
  musicPlaying_ = false;
  musicPaused_ = false;
}

void RecordingAudio::pauseMusic() {
  calls_.push_back({"pauseMusic", ""});
  // Without this, pausing stopped music would set the paused flag and a later resume would start
  // it.
  if (!musicPlaying_) return;
  musicPlaying_ = false;
  musicPaused_ = true;
}

void RecordingAudio::resumeMusic() {
  calls_.push_back({"resumeMusic", ""});
  if (!musicPaused_) return;
  musicPlaying_ = true;
  musicPaused_ = false;
}

void RecordingAudio::setMusicVolume(float v) {
  // Clamped before logging, so the log and the getter agree: 1.5 is recorded as 1.
  musicVolume_ = clampUnit(v);
  calls_.push_back({"setMusicVolume", "", 0, false, musicVolume_});
}

void RecordingAudio::preloadEffect(const std::string& path) {
  calls_.push_back({"preloadEffect", path});
}

unsigned RecordingAudio::playEffect(const std::string& path, bool loop, float pitch, float pan,
                                    float gain) {
  // An unplayable file uses up no number: a first good file gets 1, a missing one 0, the next good
  // one 2.
  unsigned id = playable(path) ? nextId_++ : 0;
  if (id != 0) playing_.push_back(id);
  Call call{"playEffect", path, id, loop};
  call.pitch = pitch;
  call.pan = pan;
  call.gain = gain;
  calls_.push_back(call);
  return id;
}

void RecordingAudio::stopEffect(unsigned id) {
  calls_.push_back({"stopEffect", "", id});
  playing_.erase(std::remove(playing_.begin(), playing_.end(), id), playing_.end());
}

void RecordingAudio::stopAllEffects() {
  calls_.push_back({"stopAllEffects", ""});
  playing_.clear();
}

void RecordingAudio::pauseAllEffects() {
  calls_.push_back({"pauseAllEffects", ""});
  effectsPaused_ = true;
}

void RecordingAudio::resumeAllEffects() {
  calls_.push_back({"resumeAllEffects", ""});
  effectsPaused_ = false;
}

void RecordingAudio::setEffectsVolume(float v) {
  effectsVolume_ = clampUnit(v);
  calls_.push_back({"setEffectsVolume", "", 0, false, effectsVolume_});
}

}  // namespace engine
