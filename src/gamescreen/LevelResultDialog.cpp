/*
 * Builds the level-end dialogs and runs their counting total. showResult() stacks title, rows and
 * buttons in a column and shows the dialog with its last row at 0. showFinish() then derives a
 * step from the score and starts a timer; each countScore() tick raises the label, and the one
 * that reaches the score stops the timer. The score must be set before showFinish(), since the
 * step depends on it.
 */
#include "gamescreen/LevelResultDialog.h"

#include <algorithm>

#include "core/AppCore.h"
#include "core/ScreenSolution.h"
#include "core/Utility.h"
#include "engine/core/Director.h"
#include "gamescreen/ScoreCount.h"
#include "ui/Button.h"
#include "ui/LabelBmEx.h"
#include "ui/Layout.h"

using quorvane::AppCore;
using quorvane::ScreenSolution;
using quorvane::Utility;

namespace {

constexpr const char* kCountTimer = "LevelResultDialog.count";

}  // namespace

// Gives null when a part cannot be created, and then leaves valueLabel untouched. On success the
// caller can keep the number's label to change its text later.
engine::Node* LevelResultDialog::row(const char* key, const std::string& value, float width, float scale,
                                     LabelBmEx** valueLabel) {
  LabelBmEx* name = LabelBmEx::createKey(key);
  LabelBmEx* number = LabelBmEx::createText(value.c_str());
  engine::Node* line = engine::Node::create();
  if (!name || !number || !line) return nullptr;
  name->setScale(scale);
  number->setScale(scale);
  // A long label wraps in the room the number leaves it.
  ui::wrapTo(name, width * 0.62f);
  // Measured after the wrapping, so a label broken over several lines makes its row taller.
  const float h = std::max(ui::shownSize(name).height, ui::shownSize(number).height);
  line->setContentSize({width, h});
  ui::place(name, ui::Anchor::Left, line->contentSize());
  ui::place(number, ui::Anchor::Right, line->contentSize());
  line->add(name);
  line->add(number);
  if (valueLabel) *valueLabel = number;
  return line;
}

void LevelResultDialog::showResult(const char* titleKey, const std::vector<Line>& lines,
                                   const std::vector<Choice>& buttons, const std::vector<Choice>& wide) {
  const engine::Size window = engine::Director::get().windowSize();
  const float P = ScreenSolution::sysPadding;
  const float fit = ScreenSolution::getScaleFitByStd();
  const float w = std::min(window.width - 2 * ScreenSolution::sysMargin, ScreenSolution::getHeightByDesign(520));
  const float inner = w - 6 * P;
  shown_ = 0;
  step_ = 1;

  ui::Column column(w, 2 * P, P);
  const std::string title = AppCore::Language.getItem(titleKey) + " - " +
                            AppCore::Language.getItem("game_level") + " " + Utility::toString(level_);
  if (LabelBmEx* t = LabelBmEx::createText(title.c_str())) {
    t->setScale(fit);
    ui::wrapTo(t, w - 4 * P);
    t->setAlignment(LabelBmEx::Align::Center);
    column.add(t);
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    // The value given for the last line is not read: that row starts at 0 and counts to score_, so
    // callers pass the same number in both places.
    const bool total = i + 1 == lines.size();
    const std::string value = total ? "0" : Utility::toString(static_cast<int>(lines[i].value));
    column.add(row(lines[i].key, value, inner, total ? fit * 1.3f : fit * 0.9f, total ? &scoreLabel_ : nullptr));
  }
  // The round buttons side by side, the text buttons under them.
  engine::Node* buttonRow = engine::Node::create();
  float x = 0, h = 0;
  std::vector<Button*> round;
  for (const Choice& c : buttons) {
    // A choice without a face is left out, and the remaining buttons close up.
    Button* b = c.face ? addMenuItemFrame(c.tag, c.frame, c.face) : nullptr;
    if (!b) continue;
    b->setScale(fit);
    round.push_back(b);
    h = std::max(h, ui::shownSize(b).height);
  }
  if (buttonRow) {
    const float gap = 3 * P;
    for (Button* b : round) x += ui::shownSize(b).width + gap;
    // The loop adds a gap after the last button too, which is taken off here: three buttons of 100
    // with a gap of 30 sum to 390, and the row is 360 wide. With no buttons the difference is
    // negative and becomes 0.
    buttonRow->setContentSize({std::max(0.0f, x - gap), h});
    column.add(buttonRow);
  }
  for (const Choice& c : wide) {
    Button* b = c.face ? addMenuItemFrame(c.tag, c.frame, c.face) : nullptr;
    if (!b) continue;
    b->setScale(fit);
    column.add(b);
  }
  column.build(body());
  // The buttons are menu items: put them where their row stands.
  if (buttonRow) {
    // The row has its place only after build(). The walk from its left edge must use the same gap
    // of 3 * P as the width above, or the buttons would not fill the row exactly.
    const engine::Rect at = buttonRow->boundingBox();
    float left = at.minX();
    for (Button* b : round) {
      const float bw = ui::shownSize(b).width;
      ui::place(b, ui::Anchor::Centre, engine::Rect{{left, at.minY()}, {bw, at.size.height}});
      left += bw + 3 * P;
    }
  }
  doShow(kCenter);
}

void LevelResultDialog::showFinish() {
  // A score of 100 gives a step of 3: 33 ticks reach 99, and the 34th is held at 100. Scores up to
  // 30 rise by 1.
  step_ = scorecount::stepFor(score_);
  schedule(kCountTimer, [this](float dt) { countScore(dt); }, scorecount::kInterval);
}

void LevelResultDialog::countScore(float) {
  shown_ = scorecount::next(shown_, step_, score_);
  if (scoreLabel_) scoreLabel_->setString(Utility::toString(shown_));
  // For a score of 0 the first tick already ends the count.
  if (shown_ >= score_) unschedule(kCountTimer);
}
