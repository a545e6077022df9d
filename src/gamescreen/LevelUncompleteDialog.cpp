#include "gamescreen/LevelUncompleteDialog.h"

#include "core/ScreenSolution.h"
#include "core/Utility.h"
#include "engine/scene/Sprite.h"
#include "gamescreen/ScoreCount.h"
#include "ui/Button.h"
#include "ui/LabelBmEx.h"
#include "ui/SpriteUtil.h"

using quorvane::ScreenSolution;
using quorvane::SpriteUtil;
using quorvane::Utility;

namespace {

constexpr const char* kCountTimer = "LevelUncompleteDialog.count";

float heightOf(engine::Node* node) { return node ? SpriteUtil::displaySize(node).height : 0.0f; }

}  // namespace

LevelUncompleteDialog* LevelUncompleteDialog::create() { return engine::makeNode<LevelUncompleteDialog>(); }

void LevelUncompleteDialog::show() {
  const float H = ScreenSolution::getHeightByDesign(480);
  const float cx = H * 0.5f;
  const float s = H * 0.2f;
  const float pad = ScreenSolution::sysPadding;
  const float fit = ScreenSolution::getScaleFitByStd();
  shown_ = 0;
  step_ = 1;

  auto button = [&](int tag, const char* icon, float x, float y) {
    Button* b = addMenuItemFrame(tag, "btn_bg_circle.psd", icon);
    if (!b) return 0.0f;
    b->setScale(fit);
    b->setAnchor({0.5f, 0.5f});
    b->setPosition(x, y);
    return heightOf(b);
  };
  const float y0 = ScreenSolution::getHeightByDesign(50);
  button(kLevelsTag, "icon_level.psd", (H - s) * 0.5f, y0);
  const float replayHeight = button(kReplayTag, "icon_refresh.psd", (H + s) * 0.5f, y0);

  const float y1 = y0 + replayHeight * 0.5f + pad;
  float y2 = y1 + pad;
  scoreLabel_ = LabelBmEx::createText(0);
  if (scoreLabel_) {
    scoreLabel_->setAnchor({0.5f, 0});
    scoreLabel_->setScale(fit * 1.5f);
    scoreLabel_->setPosition(cx, y1);
    body()->add(scoreLabel_);
    y2 += heightOf(scoreLabel_);
  }
  float top = y2 + pad;
  if (LabelBmEx* title = LabelBmEx::createKey("leveluncomplete_title")) {
    title->setAnchor({0.5f, 0});
    title->setScale(fit);
    title->setPosition(cx, y2);
    body()->add(title);
    top += heightOf(title);
  }
  body()->setContentSize({H, top});
  doShow(kCenter);
}

void LevelUncompleteDialog::showFinish() {
  step_ = scorecount::stepFor(score_);
  schedule(kCountTimer, [this](float dt) { countScore(dt); }, scorecount::kInterval);
}

void LevelUncompleteDialog::countScore(float) {
  shown_ = scorecount::next(shown_, step_, score_);
  if (scoreLabel_) scoreLabel_->setString(Utility::toString(shown_));
  if (shown_ >= score_) unschedule(kCountTimer);
}

void LevelUncompleteDialog::menuCallback(engine::Node* sender) { dialogResult(sender); }
