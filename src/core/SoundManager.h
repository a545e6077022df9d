#pragma once
// Music and effects on the engine's audio, under the player's options.
#include <string>

namespace quorvane {

class SoundManager {
 public:
  virtual ~SoundManager() = default;

  virtual void pause();
  virtual void resume();
  // Effect id, or 0 when effects are off.
  virtual unsigned playEffect(const std::string& file, bool loop = false);
  virtual void stopEffect(unsigned id);
  virtual void stopEffect();
  // Remembers the track even at volume 0, so raising the volume starts it.
  virtual void playBg(const std::string& track);
  virtual void stopBg();

  bool isEffectEnable() const { return effectOn_; }
  void setEffectStatus(bool on);
  float bgVolume() const { return volume_; }
  // 0 stops the music; above 0 (re)starts the current track.
  void setBgVolume(float volume);
  const std::string& bgTrack() const { return track_; }

 private:
  bool effectOn_ = true;
  float volume_ = 0.6f;
  std::string track_;
};

}  // namespace quorvane
