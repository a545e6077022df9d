/*
 * A screen whose buttons are told apart by tag in menuCallback. The two dialog handlers take a
 * node and a void pointer, the shape that ui::openDialog accepts, so a dialog's answer can come
 * back to this layer. The rest of the class is private helpers and read access to the buttons.
 */
#pragma once
// The options: music volume in steps, effects on or off, the language
// dialog, resetting progress and the credits.
#include "ui/LayerEx.h"

class Button;

class OptionLayer : public LayerEx {
 public:
  static constexpr int kBackTag = 104;
  static constexpr int kMusicTag = 107;
  // The same value as kMusicTag, so the number alone does not tell the two apart.
  static constexpr int kMusicIconTag = 107;
  static constexpr int kSoundTag = 108;
  static constexpr int kCrossTag = 112;
  static constexpr int kLanguageTag = 106;
  static constexpr int kResetTag = 122;
  static constexpr int kCreditsTag = 103;
  static constexpr int kAnswerCancel = 3;
  static constexpr int kResetDialog = 15;
  static constexpr int kLanguageDialog = 20;
  // From 0 the steps are 0.33, 0.66 and 0.99; one more gives 1.32, past 1. That makes four levels,
  // as many as there are music icons.
  static constexpr float kVolumeStep = 0.33f;

  static OptionLayer* create(engine::Size size);

  using LayerEx::init;
  // Declaring this overload would hide the base's init() without arguments, hence the using line
  // above it.
  bool init(engine::Size size) override;
  void menuCallback(engine::Node* sender) override;
  void onKeyBackClicked() override;
  void dialogResult_resetDialog(engine::Node* sender, void* data);
  void languageDialog_dialogResult(engine::Node* sender, void* data);

  // The next step after v: +0.33, and past 1 back to 0.
  static float nextVolume(float v);
  // "icon_music0.psd".."icon_music3.psd" for a volume.
  static const char* musicIcon(float v);

  Button* musicButton() const { return music_; }
  Button* soundButton() const { return sound_; }
  Button* languageButton() const { return language_; }
  Button* resetButton() const { return reset_; }
  Button* creditsButton() const { return credits_; }

 protected:
  OptionLayer() = default;
  friend struct engine::NodeFactory;

 private:
  void showMusicIcon(float volume);
  void showEffectsCross(bool effectsOn);
  void toggleEffects();
  void showResetDialog();
  void showLanguageDialog();
  void backHome();

  // Plain pointers that keep nothing alive; null until set.
  Button* music_ = nullptr;  // menu items
  Button* sound_ = nullptr;
  Button* language_ = nullptr;
  Button* reset_ = nullptr;
  Button* credits_ = nullptr;
};
