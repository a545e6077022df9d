// The audio engine on SDL2_mixer: music streams through Mix_Music, effects
// are chunks on mixer channels. An effect id names the channel it started
// on until another effect takes that channel over.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <map>

#include "engine/base/QuietStderr.h"
#include "engine/services/Audio.h"
#include "engine/services/FileSystem.h"

namespace engine {

namespace {

constexpr int kChannels = 32;

int mixerVolume(float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME); }

class AudioMixer : public Audio {
 public:
  AudioMixer(float musicVolume, float effectsVolume)
      : channelIds_(kChannels, 0), channelGains_(kChannels, 1.0f) {
    Mix_AllocateChannels(kChannels);
    setMusicVolume(musicVolume);
    setEffectsVolume(effectsVolume);
  }

  ~AudioMixer() override {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [path, chunk] : chunks_) Mix_FreeChunk(chunk);
    for (auto& [path, music] : musics_) Mix_FreeMusic(music);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  void preloadMusic(const std::string& path) override { loadMusic(path); }

  void playMusic(const std::string& path, bool loop) override {
    Mix_Music* music = loadMusic(path);
    if (!music || Mix_PlayMusic(music, loop ? -1 : 1) != 0) Mix_HaltMusic();
  }

  void stopMusic() override { Mix_HaltMusic(); }
  void pauseMusic() override { Mix_PauseMusic(); }
  void resumeMusic() override { Mix_ResumeMusic(); }
  bool musicPlaying() const override { return Mix_PlayingMusic() && !Mix_PausedMusic(); }
  float musicVolume() const override { return musicVolume_; }

  void setMusicVolume(float v) override {
    musicVolume_ = std::clamp(v, 0.0f, 1.0f);
    Mix_VolumeMusic(mixerVolume(musicVolume_));
  }

  void preloadEffect(const std::string& path) override { loadChunk(path); }

  unsigned playEffect(const std::string& path, bool loop, float /*pitch: not supported*/,
                      float pan, float gain) override {
    Mix_Chunk* chunk = loadChunk(path);
    if (!chunk) return 0;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) return 0;
    unsigned id = nextId_++;
    channelIds_[channel] = id;
    channelGains_[channel] = std::clamp(gain, 0.0f, 1.0f);
    Mix_Volume(channel, mixerVolume(channelGains_[channel] * effectsVolume_));
    applyPan(channel, std::clamp(pan, -1.0f, 1.0f));
    return id;
  }

  void stopEffect(unsigned id) override {
    if (id == 0) return;
    auto it = std::find(channelIds_.begin(), channelIds_.end(), id);
    if (it == channelIds_.end()) return;
    Mix_HaltChannel(static_cast<int>(it - channelIds_.begin()));
    *it = 0;
  }

  void stopAllEffects() override {
    Mix_HaltChannel(-1);
    std::fill(channelIds_.begin(), channelIds_.end(), 0);
  }

  void pauseAllEffects() override { Mix_Pause(-1); }
  void resumeAllEffects() override { Mix_Resume(-1); }
  float effectsVolume() const override { return effectsVolume_; }

  void setEffectsVolume(float v) override {
    effectsVolume_ = std::clamp(v, 0.0f, 1.0f);
    for (int ch = 0; ch < kChannels; ++ch)
      Mix_Volume(ch, mixerVolume(channelGains_[ch] * effectsVolume_));
  }

 private:
  static void applyPan(int channel, float pan) {
    // Full volume on the side the sound leans to, less on the other.
    auto left = static_cast<Uint8>(pan <= 0 ? 255 : 255 * (1 - pan));
    auto right = static_cast<Uint8>(pan >= 0 ? 255 : 255 * (1 + pan));
    Mix_SetPanning(channel, left, right);
  }

  Mix_Music* loadMusic(const std::string& path) {
    auto it = musics_.find(path);
    if (it != musics_.end()) return it->second;
    std::string full = FileSystem::get().resolve(path);
    Mix_Music* music = full.empty() ? nullptr : Mix_LoadMUS(full.c_str());
    if (music) musics_[path] = music;
    else FileSystem::get().reportProblem(path, full.empty() ? "missing" : "not a sound that can be played");
    return music;
  }

  Mix_Chunk* loadChunk(const std::string& path) {
    auto it = chunks_.find(path);
    if (it != chunks_.end()) return it->second;
    std::string full = FileSystem::get().resolve(path);
    Mix_Chunk* chunk = full.empty() ? nullptr : Mix_LoadWAV(full.c_str());
    if (chunk) chunks_[path] = chunk;
    else FileSystem::get().reportProblem(path, full.empty() ? "missing" : "not a sound that can be played");
    return chunk;
  }

  std::map<std::string, Mix_Music*> musics_;
  std::map<std::string, Mix_Chunk*> chunks_;
  std::vector<unsigned> channelIds_;  // effect id per channel, 0 = none
  std::vector<float> channelGains_;
  unsigned nextId_ = 1;
  float musicVolume_ = 1.0f;
  float effectsVolume_ = 1.0f;
};

}  // namespace

namespace {

// SDL's ALSA probe lets alsa-lib print its own lines on stderr for every
// device it tries; the caller says in one line when no device opened.
bool openMixer() {
  QuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);  // WAV needs no decoder library
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

}  // namespace

bool Audio::openDevice() {
  if (dynamic_cast<AudioMixer*>(&get())) return true;
  if (!openMixer()) return false;
  float music = get().musicVolume(), effects = get().effectsVolume();
  install(std::make_unique<AudioMixer>(music, effects));
  return true;
}

}  // namespace engine
