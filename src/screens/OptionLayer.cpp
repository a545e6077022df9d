/*
 * Runs the options screen: music volume, sound effects, language, reset and credits. init places
 * the buttons and draws the current sound state on them; menuCallback then stores each change and
 * redraws the icon concerned. The reset and language dialogs open through ui::openDialog, report
 * to their result methods, and are closed there. The button fields may be null when creation
 * failed, so the methods that use them check first.
 */
#include "screens/OptionLayer.h"

#include "core/AppCore.h"
#include "core/ScreenSolution.h"
#include "dialogs/MsgDialog.h"
#include "engine/scene/Sprite.h"
#include "screens/HomeLayer.h"
#include "screens/InfoLayer.h"
#include "screens/LanguageDialog.h"
#include "ui/Button.h"
#include "ui/LabelBmEx.h"
#include "ui/Layout.h"
#include "ui/SceneEx.h"
#include "ui/SpriteUtil.h"

using quorvane::AppCore;
using quorvane::ScreenSolution;

OptionLayer* OptionLayer::create(engine::Size size) { return engine::makeNode<OptionLayer>(size); }

// Steps up and wraps to silence once the sum passes 1; a sum of exactly 1 is kept.
float OptionLayer::nextVolume(float v) {
  const float next = v + kVolumeStep;
  return next > 1.0f ? 0.0f : next;
}

const char* OptionLayer::musicIcon(float v) {
  // The cast back to float matters: 0.9f is slightly below 0.9, and its quotient of about
  // 2.99999992 rounds to 3 as a float. Left as a double it would miss the top icon.
  const auto q = static_cast<float>(static_cast<double>(v) / 0.3);
  if (q >= 3) return "icon_music3.psd";
  if (q >= 2) return "icon_music2.psd";
  if (q >= 1) return "icon_music1.psd";
  return "icon_music0.psd";
}

bool OptionLayer::init(engine::Size size) {
  if (!LayerEx::init(size)) return false;
  const float fit = ScreenSolution::getScaleFitByStd();
  // Passes a null button through, so the field it is assigned to becomes null too.
  auto place = [fit](Button* b, quorvane::PointF at) {
    if (!b) return b;
    b->setScale(fit);
    b->setPosition(at);
    return b;
  };
  if (Button* back = addMenuItemFrame(kBackTag, "btn_bg_circle.psd", "icon_back.psd")) {
    back->setScale(fit);
    ui::placeKeepingAnchor(back, ui::Anchor::BottomLeft, size, ui::edgeButtonMargin());
  }
  music_ = place(addMenuItemFrame(kMusicTag, "btn_bg_circle.psd"),
                 ScreenSolution::getPointByDesign(340, 420));
  sound_ = place(addMenuItemFrame(kSoundTag, "btn_bg_circle.psd", "icon_sound.psd"),
                 ScreenSolution::getPointByDesign(460, 420));
  language_ = place(addMenuItemFrame(kLanguageTag, "btn_bg_rect.psd", LabelBmEx::createKey("option_language")),
                    ScreenSolution::getPointByDesign(400, 320));
  reset_ = place(addMenuItemFrame(kResetTag, "btn_bg_rect.psd", LabelBmEx::createKey("option_reset")),
                 ScreenSolution::getPointByDesign(400, 240));
  credits_ = place(addMenuItemFrame(kCreditsTag, "btn_bg_rect.psd", LabelBmEx::createKey("option_credit")),
                   ScreenSolution::getPointByDesign(400, 160));
  showMusicIcon(AppCore::Sound.bgVolume());
  showEffectsCross(AppCore::Sound.isEffectEnable());
  setKeysEnabled(true);
  return true;
}

void OptionLayer::showMusicIcon(float volume) {
  if (!music_) return;
  // Removed before the new one is made, so icons do not pile up; if the new frame is missing, the
  // button is left without an icon.
  music_->removeByTag(kMusicIconTag);
  engine::Sprite* icon = engine::Sprite::createWithFrameName(musicIcon(volume));
  if (!icon) return;
  // Centred like every other icon on a round button.
  icon->setAnchor({0.5f, 0.5f});
  const engine::Size s = music_->contentSize();
  icon->setPosition(s.width * 0.5f, s.height * 0.5f);
  music_->add(icon, 0, kMusicIconTag);
}

void OptionLayer::showEffectsCross(bool effectsOn) {
  if (!sound_) return;
  if (effectsOn) {
    sound_->removeByTag(kCrossTag);
    return;
  }
  // The tag shows whether a cross is already there, so repeated calls with effects off add just
  // one.
  if (sound_->childByTag(kCrossTag)) return;
  if (engine::Sprite* cross = engine::Sprite::createWithFrameName("icon_invalid.psd")) {
    cross->setTag(kCrossTag);
    sound_->addChild(cross);
  }
}

void OptionLayer::toggleEffects() {
  // The new state is the opposite of what Sound reports, and is written through Setting.
  const bool on = !AppCore::Sound.isEffectEnable();
  AppCore::Setting.setSoundEffect(on);
  showEffectsCross(on);
}

void OptionLayer::menuCallback(engine::Node* sender) {
  if (!sender) return;
  switch (sender->tag()) {
    case kBackTag:
      backHome();
      break;
    case kMusicTag: {
      const float v = nextVolume(AppCore::Setting.soundBg());
      AppCore::Setting.setSoundBg(v);
      showMusicIcon(v);
      break;
    }
    case kSoundTag:
      toggleEffects();
      break;
    case kLanguageTag:
      showLanguageDialog();
      break;
    case kResetTag:
      showResetDialog();
      break;
    case kCreditsTag:
      if (InfoLayer* credits = InfoLayer::create(contentSize())) switchTo(credits);
      break;
    default:
      break;
  }
}

void OptionLayer::backHome() {
  if (HomeLayer* home = HomeLayer::create(contentSize())) switchTo(home);
}

void OptionLayer::onKeyBackClicked() {
  SceneEx* scene = SceneEx::currentScene();
  DialogBase* open = scene ? scene->getCurrentDialog() : nullptr;
  if (!open) {
    backHome();
    return;
  }
  // Back closes these two without passing on a button, so it cannot count as a yes. Other dialogs
  // stay open.
  if (open->tag() == kResetDialog || open->tag() == kLanguageDialog) SceneEx::closeDlg();
}

void OptionLayer::showResetDialog() {
  SceneEx* scene = SceneEx::currentScene();
  if (!scene || scene->getCurrentDialog()) return;
  MsgDialog* box = MsgDialog::create();
  LabelBmEx* text = LabelBmEx::createKey("reset_question", ScreenSolution::getWidthByDesign(450),
                                         engine::TextAlign::Center);
  if (!box || !text) return;
  box->setContentMsg(text);
  // The yes button carries kResetTag, the one tag dialogResult_resetDialog acts on.
  box->addMenuItemFrame(kResetTag, "btn_bg_rect.psd", LabelBmEx::createKey("yes"));
  ui::markCancel(box->addMenuItemFrame(kAnswerCancel, "btn_bg_rect.psd", LabelBmEx::createKey("cancel")));
  ui::openDialog(box, kResetDialog, this, &OptionLayer::dialogResult_resetDialog);
}

void OptionLayer::dialogResult_resetDialog(engine::Node*, void* data) {
  auto* button = static_cast<engine::Node*>(data);
  // The data is the pressed button and may be null. Settings are reset for yes alone, but the
  // dialog closes whatever the answer.
  if (button && button->tag() == kResetTag) AppCore::Setting.reset();
  SceneEx::closeDlg();
}

void OptionLayer::showLanguageDialog() {
  SceneEx* scene = SceneEx::currentScene();
  if (!scene || scene->getCurrentDialog()) return;
  LanguageDialog* dialog = LanguageDialog::create();
  if (!dialog) return;
  ui::openDialog(dialog, kLanguageDialog, this, &OptionLayer::languageDialog_dialogResult);
}

void OptionLayer::languageDialog_dialogResult(engine::Node* sender, void*) {
  auto* dialog = dynamic_cast<LanguageDialog*>(sender);
  // Read before closeDlg, after which the dialog may no longer exist.
  const bool changed = dialog && dialog->langChanged();
  SceneEx::closeDlg();
  if (!changed) return;
  // This layer stays up through a language change, so its three text buttons need new labels; the
  // others carry pictures.
  const std::pair<Button*, const char*> labels[] = {
      {language_, "option_language"}, {reset_, "option_reset"}, {credits_, "option_credit"}};
  for (const auto& [button, key] : labels) {
    engine::Node* old = button ? button->childByTag(Button::kIconTag) : nullptr;
    LabelBmEx* fresh = LabelBmEx::createKey(key);
    // Swapped only when both exist, so a label that cannot be made leaves the old text in place.
    if (old && fresh) quorvane::SpriteUtil::replaceNode(old, fresh);
  }
}
