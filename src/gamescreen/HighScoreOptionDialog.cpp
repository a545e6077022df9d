/*
 * Lays out a name prompt from the bottom up and keeps the typed name short enough to post. show()
 * builds the field and a repeating timer that trims it through fitName(); the name getter trims
 * once more and stores the result. The text lives in the field while there is one and in name_
 * otherwise, so a name set before show() fills the field when it is built.
 */
#include "gamescreen/HighScoreOptionDialog.h"

#include "core/AppCore.h"
#include "core/ScreenSolution.h"
#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/text/TextField.h"
#include "engine/text/Utf8.h"
#include "online/GameServer.h"
#include "ui/Button.h"
#include "ui/LabelBmEx.h"
#include "ui/Layout.h"
#include "ui/SpriteUtil.h"

using quorvane::ScreenSolution;
using quorvane::SpriteUtil;

HighScoreOptionDialog* HighScoreOptionDialog::create() {
  return engine::makeNode<HighScoreOptionDialog>();
}

std::string HighScoreOptionDialog::fitName(std::string name) {
  quorvane::AppCore* core = quorvane::AppCore::current();
  const GameServer* server = core ? core->gameServer() : nullptr;
  // With no server there is no limit to measure against, so the name comes back uncut. The loop
  // below removes whole UTF-8 characters, never half of one, and ends on an empty name even if
  // that does not fit either.
  if (!server) return name;
  while (!name.empty() && !server->nameFits(name)) engine::popLastUtf8Char(name);
  return name;
}

std::string HighScoreOptionDialog::nameHighScore() {
  if (field_) name_ = fitName(field_->string());
  return name_;
}

void HighScoreOptionDialog::nameHighScore(const std::string& name) {
  name_ = name;
  if (field_) field_->setString(name_);
}

void HighScoreOptionDialog::show() {
  const float w = ScreenSolution::getHeightByDesign(480);
  const float fit = ScreenSolution::getScaleFitByStd();
  const float padding = ScreenSolution::sysPadding;
  const float font = ScreenSolution::getFontSizeStd();

  const float y0 = ScreenSolution::getHeightByDesign(50);
  // Each row starts where the one under it ended plus the padding. A row that could not be created
  // passes its own start on unchanged, so it leaves no gap.
  float y1 = y0;
  if (Button* cancel = addMenuItemFrame(kCancelTag, "btn_bg_rect.psd", LabelBmEx::createKey("cancel"))) {
    ui::markCancel(cancel);
    cancel->setScale(fit);
    cancel->setPosition(w / 2, y0);
    y1 = y0 + SpriteUtil::displaySize(cancel).height + padding;
  }
  float y2 = y1;
  if (Button* post = addMenuItemFrame(kPostTag, "btn_bg_rect.psd",
                                      LabelBmEx::createKey("highscoreoption_post"))) {
    post->setScale(fit);
    post->setPosition(w / 2, y1);
    y2 = y1 + SpriteUtil::displaySize(post).height + padding;
  }
  float y3 = y2;
  // The band is two font sizes high and the text one and a half: a font size of 20 gives a band of
  // 40 around text of 30.
  band_ = engine::ColorLayer::create({0, 0, 0, kBandOpacity}, w, 2 * font);
  if (band_) {
    band_->setAnchor({0.5f, 0.5f});
    band_->setIgnoresAnchor(false);
    band_->setPosition(w / 2, y2);
    body()->add(band_);
    y3 = y2 + SpriteUtil::displaySize(band_).height + padding;
    const std::string placeholder = quorvane::AppCore::Language.getItem("highscoreoption_name");
    field_ = engine::TextField::create(placeholder, kFieldFont, 1.5f * font);
    if (field_) {
      field_->setAnchor({0.5f, 0.5f});
      field_->setPosition(band_->contentSize().width / 2, band_->contentSize().height / 2);
      field_->setColor({255, 255, 255});
      // No name can be longer than the URL has room for bytes.
      field_->setMaxLength(GameServer::kMaxUrlBytes);
      if (!name_.empty()) field_->setString(name_);
      field_->attachKeyboard();
      band_->add(field_);
      schedule("HighScoreOptionDialog.limitName", [this](float dt) { limitName(dt); });
    }
  }
  if (Button* close = addMenuItemFrame(kCloseTag, "btn_bg_circlered.psd", "icon_delete.psd")) {
    close->setScale(fit);
    close->setPosition(ScreenSolution::getHeightByDesign(430), y3);
  }
  body()->setContentSize({w, y3});
  doShow(kCenter);
}

// Typed text arrives between frames; what would not fit is taken back at once.
void HighScoreOptionDialog::limitName(float) {
  if (!field_) return;
  const std::string& typed = field_->string();
  std::string fitted = fitName(typed);
  // fitName() can only shorten, so equal sizes mean equal text, and the field is left alone unless
  // something was cut.
  if (fitted.size() != typed.size()) field_->setString(fitted);
}

void HighScoreOptionDialog::onTouchEnded(const engine::Touch& touch) {
  if (!field_ || !band_) return;
  // A finger that moved this far was dragging, not tapping.
  if ((touch.location - touch.start).length() >= ScreenSolution::sysDTouch) return;
  // The test runs in the band's own space, so it holds wherever the dialog stands on the screen.
  const engine::Vec2 p = band_->toLocal(touch.location);
  const engine::Size s = band_->contentSize();
  if (p.x >= 0 && p.x < s.width && p.y >= 0 && p.y < s.height) field_->attachKeyboard();
}

void HighScoreOptionDialog::menuCallback(engine::Node* sender) {
  // The keyboard is put away before the result is passed on, whichever button was pressed.
  if (field_) field_->detachKeyboard();
  dialogResult(sender);
}
