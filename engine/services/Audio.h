#pragma once
// Background music and sound effects. `Audio::get()` is the active engine:
// SDL2_mixer when a device opened, otherwise (and in every test) the
// recording null audio, which keeps every call for inspection.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Audio {
 public:
  virtual ~Audio() = default;
  static Audio& get();
  // Installs an audio engine (null restores the recording one).
  static void install(std::unique_ptr<Audio> audio);
  // Opens SDL2_mixer; falls back to the recording audio without a device.
  static bool openDevice();
  // Closes the device (if open) and puts a fresh recording audio back.
  static void shutdown();
  // The active audio when it is the recording one, else null.
  static class RecordingAudio* recorder();

  // Paths are relative to the file search roots. Playing music replaces what
  // plays; a file that cannot be played leaves the music stopped. A file is
  // checked by its bytes before the mixer decodes it (engine/services/
  // MediaCheck.h); a refused one is named once and stays silent.
  virtual void preloadMusic(const std::string& path) = 0;
  virtual void playMusic(const std::string& path, bool loop = true) = 0;
  virtual void stopMusic() = 0;
  virtual void pauseMusic() = 0;
  virtual void resumeMusic() = 0;
  // True while music sounds: false once stopped, paused or finished.
  virtual bool musicPlaying() const = 0;
  virtual float musicVolume() const = 0;
  virtual void setMusicVolume(float v) = 0;  // 0..1

  virtual void preloadEffect(const std::string& path) = 0;
  // Returns the effect's id (unique, increasing), or 0 when the file cannot
  // be played. Pan is -1 (left) .. 1 (right); gain scales the effects volume.
  // The SDL2_mixer audio cannot change pitch and ignores it.
  virtual unsigned playEffect(const std::string& path, bool loop = false, float pitch = 1.0f,
                              float pan = 0.0f, float gain = 1.0f) = 0;
  virtual void stopEffect(unsigned id) = 0;
  virtual void stopAllEffects() = 0;
  virtual void pauseAllEffects() = 0;
  virtual void resumeAllEffects() = 0;
  virtual float effectsVolume() const = 0;
  virtual void setEffectsVolume(float v) = 0;  // 0..1
  // Stops everything and frees every sound loaded so far.
  virtual void unloadSounds() {}
};

// Keeps what was asked of it; plays nothing. "Playing" music means started
// and neither stopped nor paused; effects never end on their own here.
class RecordingAudio : public Audio {
 public:
  struct Call {
    std::string op;    // "playMusic", "playEffect", "stopEffect", ...
    std::string path;  // file, where the call has one
    unsigned id = 0;   // effect id returned or addressed
    bool loop = false;
    float value = 0;   // volume, where the call has one
    float pitch = 1.0f, pan = 0.0f, gain = 1.0f;  // playEffect only
  };
  const std::vector<Call>& calls() const { return calls_; }
  void clearCalls() { calls_.clear(); }
  // Effect ids currently playing (started, not stopped).
  std::vector<unsigned> playingEffects() const { return playing_; }
  // The music last asked to play ("" before any, kept after stop).
  const std::string& musicPath() const { return musicPath_; }
  bool musicPaused() const { return musicPaused_; }
  bool effectsPaused() const { return effectsPaused_; }
  // Files the recorder treats as unreadable (play returns id 0).
  void setMissing(const std::string& path) { missing_.push_back(path); }

  void preloadMusic(const std::string& path) override;
  void playMusic(const std::string& path, bool loop = true) override;
  void stopMusic() override;
  void pauseMusic() override;
  void resumeMusic() override;
  bool musicPlaying() const override { return musicPlaying_; }
  float musicVolume() const override { return musicVolume_; }
  void setMusicVolume(float v) override;
  void preloadEffect(const std::string& path) override;
  unsigned playEffect(const std::string& path, bool loop = false, float pitch = 1.0f,
                      float pan = 0.0f, float gain = 1.0f) override;
  void stopEffect(unsigned id) override;
  void stopAllEffects() override;
  void pauseAllEffects() override;
  void resumeAllEffects() override;
  float effectsVolume() const override { return effectsVolume_; }
  void setEffectsVolume(float v) override;

 private:
  bool playable(const std::string& path) const;
  std::vector<Call> calls_;
  std::vector<std::string> missing_;
  std::vector<unsigned> playing_;
  unsigned nextId_ = 1;
  bool musicPlaying_ = false;
  bool musicPaused_ = false;
  bool effectsPaused_ = false;
  std::string musicPath_;
  float musicVolume_ = 1.0f;
  float effectsVolume_ = 1.0f;
};

}  // namespace engine
