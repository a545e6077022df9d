// The audio engine on SDL2_mixer: music streams through Mix_Music, effects
// are chunks on mixer channels. An effect id names the channel it started
// on until another effect takes that channel over.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/base/QuietStderr.h"
#include "engine/services/Audio.h"
#include "engine/services/FileSystem.h"
#include "engine/services/MediaCheck.h"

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
    unloadSounds();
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

  void unloadSounds() override {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    std::fill(channelIds_.begin(), channelIds_.end(), 0);
    for (auto& [path, chunk] : chunks_) Mix_FreeChunk(chunk);
    for (auto& [path, loaded] : musics_) Mix_FreeMusic(loaded.music);
    chunks_.clear();
    musics_.clear();
    refused_.clear();
  }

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

  // The file's bytes as our check lets the mixer have them; "" with the
  // asset's notice when it is missing or refused.
  std::string playableBytes(const std::string& path, media::SoundKind& kind) {
    std::string bytes, playable, why;
    if (!FileSystem::get().read(path, bytes)) refuse(path, "");  // read() gave the notice
    else if (!media::checkSound(bytes, playable, kind, why)) refuse(path, why);
    return playable;
  }

  // Named once; later plays of it stay silent without a word.
  void refuse(const std::string& path, const std::string& why) {
    refused_.insert(path);
    if (!why.empty()) FileSystem::get().reportProblem(path, why);
  }

  // Music streams while it plays, so its bytes stay with it.
  Mix_Music* loadMusic(const std::string& path) {
    auto it = musics_.find(path);
    if (it != musics_.end()) return it->second.music;
    if (refused_.count(path)) return nullptr;
    media::SoundKind kind{};
    auto bytes = std::make_unique<std::string>(playableBytes(path, kind));
    if (bytes->empty()) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    Mix_Music* music = rw ? Mix_LoadMUSType_RW(rw, kind == media::SoundKind::Wav ? MUS_WAV : MUS_MP3, 1) : nullptr;
    if (!music) {
      refuse(path, "not a sound that can be played");
      return nullptr;
    }
    musics_[path] = LoadedMusic{music, std::move(bytes)};
    return music;
  }

  Mix_Chunk* loadChunk(const std::string& path) {
    auto it = chunks_.find(path);
    if (it != chunks_.end()) return it->second;
    if (refused_.count(path)) return nullptr;
    media::SoundKind kind{};
    const std::string bytes = playableBytes(path, kind);
    if (bytes.empty()) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) {
      refuse(path, "not a sound that can be played");
      return nullptr;
    }
    chunks_[path] = chunk;
    return chunk;
  }

  struct LoadedMusic {
    Mix_Music* music = nullptr;
    std::unique_ptr<std::string> bytes;
  };
  std::map<std::string, LoadedMusic> musics_;
  std::map<std::string, Mix_Chunk*> chunks_;
  std::set<std::string> refused_;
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
