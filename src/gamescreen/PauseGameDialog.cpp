/*
 * Stacks the pause buttons down a panel as high as the window and handles the music and sound
 * switches itself. For those two, menuCallback() changes the setting and then redraws the mark on
 * the button through setVolumeIcon() or setCross(). Resume, levels and replay are passed on as the
 * dialog's result, while help opens a second dialog that helpClosed() closes again.
 */
#include "gamescreen/PauseGameDialog.h"

#include <algorithm>

#include "core/AppCore.h"
#include "core/ScreenSolution.h"
#include "core/Utility.h"
#include "dialogs/HelpDialog.h"
#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"
#include "ui/Button.h"
#include "ui/LabelBmEx.h"
#include "ui/Layout.h"
#include "ui/SceneEx.h"
#include "ui/SpriteUtil.h"

using quorvane::AppCore;
using quorvane::ScreenSolution;
using quorvane::Utility;

namespace {

// Taps on the music button go 0, 0.33, 0.66, 0.99 and back to 0, because the next sum, 1.32, is
// over 1. Divided by 0.3 these give about 0, 1.1, 2.2 and 3.3, so each tap shows a different icon.
constexpr float kVolumeStep = 0.33f;

}  // namespace

PauseGameDialog* PauseGameDialog::create() { return engine::makeNode<PauseGameDialog>(); }

std::string PauseGameDialog::volumeIcon(float volume) {
  // Divided in double precision and compared as a float, as the options
  // screen does, so both show the same icon.
  const float v = static_cast<float>(static_cast<double>(volume) / 0.3);
  // The rounding to float matters at the borders: 0.9 held as a float is a little under 0.9 and
  // divides to about 2.99999992, which becomes exactly 3 and still earns the full icon.
  if (v >= 3) return "icon_music3.psd";
  if (v >= 2) return "icon_music2.psd";
  if (v >= 1) return "icon_music1.psd";
  return "icon_music0.psd";
}

void PauseGameDialog::show() {
  const float A = ScreenSolution::getHeightByDesign(220);
  const float WH = engine::Director::get().windowSize().height;
  const float g = ScreenSolution::getHeightByDesign(45);
  const float t = ScreenSolution::getHeightByDesign(75);
  const float cx = A * 0.5f;
  const float fit = ScreenSolution::getScaleFitByStd();

  // Hands a null button straight back, so the results can be stored and tested later. The centre
  // anchor makes the steps in y distances between button centres.
  auto place = [&](Button* b, float x, float y) {
    if (!b) return b;
    b->setScale(fit);
    b->setAnchor({0.5f, 0.5f});
    b->setPosition(x, y);
    return b;
  };

  float y = WH - t;
  float titleHeight = 0;
  const std::string title = Utility::formatShortString(
      "%s %d", AppCore::Language.getItem("game_level").c_str(), level_);
  if (LabelBmEx* label = LabelBmEx::createText(title.c_str())) {
    label->setAnchor({0.5f, 0});
    label->setScale(fit);
    label->setPosition(cx, y);
    body()->add(label);
    titleHeight = quorvane::SpriteUtil::displaySize(label).height;
  }
  // The title stands with its lower edge on y, and the first button's centre goes its height plus
  // g below that edge. Without a title only g remains.
  y -= g + titleHeight;
  place(addMenuItemFrame(kHelpTag, "btn_bg_circle.psd", "icon_help.psd"), cx, y);
  y -= t;
  place(addMenuItemFrame(kReplayTag, "btn_bg_circle.psd", "icon_refresh.psd"), cx, y);
  y -= t;
  // Created without an icon, as the icon depends on the volume and is swapped by setVolumeIcon().
  music_ = place(addMenuItemFrame(kMusicTag, "btn_bg_circle.psd"), cx - g, y);
  setVolumeIcon(AppCore::Sound.bgVolume());
  sound_ = place(addMenuItemFrame(kSoundTag, "btn_bg_circle.psd", "icon_sound.psd"), cx + g, y);
  setCross(!AppCore::Sound.isEffectEnable());
  place(addMenuItemFrame(kLevelsTag, "btn_bg_circle.psd", "icon_level.psd"), cx, y - t);
  // The big play button stands on the panel's edge, clear of the row beside it.
  Button* resume = place(addMenuItemFrame(kResumeTag, "btn_bg_circle.psd", "icon_play.psd"), A, WH * 0.5f);
  if (resume && sound_) {
    // The smallest centre at which the play button's left edge still clears the sound button. With
    // a panel of 220, a sound button ending at 210, a padding of 10 and a play button 100 wide, it
    // moves from 220 to 270.
    const float clear = sound_->boundingBox().maxX() + ScreenSolution::sysPadding + resume->boundingBox().size.width / 2;
    resume->setX(std::max(A, clear));
  }

  body()->setContentSize({A, WH});
  doShow(kLeft);
}

// Anchored at its lower-left corner, placed so that it sits in the middle of
// the round button.
void PauseGameDialog::setVolumeIcon(float volume) {
  if (!music_) return;
  // The old icon goes first, or the new one would be drawn over it. If the new frame cannot be
  // created, the button stays without an icon.
  music_->removeByTag(kVolumeIconTag);
  engine::Sprite* icon = engine::Sprite::createWithFrameName(volumeIcon(volume));
  if (!icon) return;
  const engine::Size button = music_->contentSize();
  const engine::Size size = icon->contentSize();
  icon->setAnchor({0, 0});
  icon->setPosition((button.width - size.width) * 0.5f, (button.height - size.height) * 0.5f);
  music_->add(icon, 0, kVolumeIconTag);
}

void PauseGameDialog::setCross(bool shown) {
  if (!sound_) return;
  if (!shown) {
    sound_->removeByTag(kCrossTag);
    return;
  }
  // A second request to show the cross keeps the one already there, so a single removal by tag is
  // enough to hide it.
  if (sound_->childByTag(kCrossTag)) return;
  engine::Sprite* cross = engine::Sprite::createWithFrameName("icon_invalid.psd");
  if (!cross) return;
  cross->setTag(kCrossTag);
  sound_->addChild(cross);
}

void PauseGameDialog::helpClosed(engine::Node*, void*) { SceneEx::closeDlg(); }

void PauseGameDialog::menuCallback(engine::Node* sender) {
  if (!sender) return;
  switch (sender->tag()) {
    case kLevelsTag:
    case kResumeTag:
      // These two count only while the panel is a direct child of a scene; otherwise the tap does
      // nothing.
      if (dynamic_cast<SceneEx*>(parent())) dialogResult(sender);
      break;
    case kMusicTag: {
      float v = AppCore::Setting.soundBg() + kVolumeStep;
      if (v > 1) v = 0;
      AppCore::Setting.setSoundBg(v);
      setVolumeIcon(v);
      break;
    }
    case kSoundTag: {
      const bool on = !AppCore::Setting.soundEffect();
      AppCore::Setting.setSoundEffect(on);
      // The cross marks effects that are off, hence the opposite of the setting.
      setCross(!on);
      break;
    }
    case kReplayTag:
      dialogResult(sender);
      break;
    case kHelpTag:
      // Over the panel, and back to it when closed: the level stays paused.
      if (HelpDialog* help = HelpDialog::create()) {
        help->showPage(1);
        ui::openDialog(help, kHelpDialog, this, &PauseGameDialog::helpClosed);
      }
      break;
    default:
      break;
  }
}
