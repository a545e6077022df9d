#pragma once
// The pause panel against the left edge: the level, help, replay, music
// volume, sound effects, level list and resume. Music and sound are
// handled here; the rest goes to the game screen.
#include <string>

#include "ui/DialogEx.h"

class Button;

class PauseGameDialog : public DialogEx {
 public:
  static constexpr int kResumeTag = 101;
  static constexpr int kLevelsTag = 104;
  static constexpr int kMusicTag = 107;
  static constexpr int kSoundTag = 108;
  static constexpr int kReplayTag = 110;
  static constexpr int kHelpTag = 118;
  // Children of the music and sound buttons.
  static constexpr int kVolumeIconTag = 107;
  static constexpr int kCrossTag = 112;
  // The help it opens over itself, under the game screen's help tag.
  static constexpr int kHelpDialog = 7;

  static PauseGameDialog* create();

  void level(int level) { level_ = level; }
  int level() const { return level_; }
  Button* musicButton() const { return music_; }
  Button* soundButton() const { return sound_; }

  // The icon frame for a music volume from 0 to 1.
  static std::string volumeIcon(float volume);

  void show() override;
  void menuCallback(engine::Node* sender) override;
  void helpClosed(engine::Node* help, void* button);

 protected:
  PauseGameDialog() = default;
  friend struct engine::NodeFactory;

 private:
  void setVolumeIcon(float volume);
  void setCross(bool shown);

  int level_ = 0;
  Button* music_ = nullptr;  // menu items
  Button* sound_ = nullptr;
};
