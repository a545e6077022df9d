#include "gamescreen/LevelCompleteDialog.h"

#include "core/AppCore.h"
#include "core/ScreenSolution.h"
#include "core/Utility.h"
#include "gamescreen/ScoreCount.h"
#include "ui/Button.h"
#include "ui/LabelBmEx.h"
#include "ui/SpriteUtil.h"

using quorvane::AppCore;
using quorvane::ScreenSolution;
using quorvane::SpriteUtil;
using quorvane::Utility;

namespace {

constexpr const char* kCountTimer = "LevelCompleteDialog.count";

float heightOf(engine::Node* node) { return node ? SpriteUtil::displaySize(node).height : 0.0f; }

// A label standing on its point: anchored at the middle of its lower edge.
float placeLabel(engine::Node* body, engine::Node* label, float scale, float x, float y) {
  if (!label) return 0.0f;
  label->setAnchor({0.5f, 0});
  label->setScale(scale);
  label->setPosition(x, y);
  body->add(label);
  return heightOf(label);
}

}  // namespace

LevelCompleteDialog* LevelCompleteDialog::create() { return engine::makeNode<LevelCompleteDialog>(); }

void LevelCompleteDialog::score(long coins, long bonus) {
  bonus_ = bonus;
  score_ = coins + bonus;
}

void LevelCompleteDialog::show() {
  const float H = ScreenSolution::getHeightByDesign(480);
  const float cx = H * 0.5f;
  const float s = H / 5;
  const float pad = ScreenSolution::sysPadding;
  const float fit = ScreenSolution::getScaleFitByStd();
  shown_ = 0;
  step_ = 1;

  auto button = [&](int tag, const char* frame, engine::Node* icon, float x, float y) {
    Button* b = icon ? addMenuItemFrame(tag, frame, icon) : nullptr;
    if (!b) return 0.0f;
    b->setScale(fit);
    b->setAnchor({0.5f, 0.5f});
    b->setPosition(x, y);
    return heightOf(b);
  };
  auto sprite = [](const char* frame) { return engine::Sprite::createWithFrameName(frame); };

  const float y0 = ScreenSolution::getHeightByDesign(50);
  const float postHeight =
      button(kPostTag, "btn_bg_rect.psd", LabelBmEx::createKey("levelcomplete_post_highscore"), cx, y0);
  const float y1 = y0 + postHeight + pad;
  button(kLevelsTag, "btn_bg_circle.psd", sprite("icon_level.psd"), cx - s, y1);
  button(kReplayTag, "btn_bg_circle.psd", sprite("icon_refresh.psd"), cx, y1);
  const float nextHeight = button(kNextTag, "btn_bg_circle.psd", sprite("icon_next.psd"), cx + s, y1);

  const float y2 = y1 + nextHeight * 0.5f + pad;
  scoreLabel_ = LabelBmEx::createText(0);
  const float y3 = y2 + placeLabel(body(), scoreLabel_, fit * 2, cx, y2) + pad;
  const std::string bonusText = Utility::formatString(
      "%s %d", AppCore::Language.getItem("levelcomplete_bonus").c_str(), static_cast<int>(bonus_));
  const float y4 = y3 + placeLabel(body(), LabelBmEx::createText(bonusText.c_str()), fit * 0.9f, cx, y3) + pad;
  const float y5 = y4 + placeLabel(body(), LabelBmEx::createKey("levelcomplete_title"), fit, cx, y4) + pad;

  body()->setContentSize({H, y5});
  doShow(kCenter);
}

void LevelCompleteDialog::showFinish() {
  step_ = scorecount::stepFor(score_);
  schedule(kCountTimer, [this](float dt) { countScore(dt); }, scorecount::kInterval);
}

void LevelCompleteDialog::countScore(float) {
  shown_ = scorecount::next(shown_, step_, score_);
  if (scoreLabel_) scoreLabel_->setString(Utility::toString(shown_));
  if (shown_ >= score_) unschedule(kCountTimer);
}

void LevelCompleteDialog::menuCallback(engine::Node* sender) { dialogResult(sender); }
