/*
 * Measures the bar's parts first and places them afterwards, using the same width helpers for
 * both, so the room reckoned for a part is the room it gets. Widths include space for numbers to
 * grow, which lets coins and clocks gain digits without touching their neighbours.
 */
#include "game/HudLayout.h"

#include <algorithm>
#include <cmath>

#include "core/ScreenSolution.h"
#include "engine/scene/Node.h"
#include "ui/LabelBmEx.h"
#include "ui/Layout.h"

using quorvane::ScreenSolution;

namespace {

std::vector<engine::Node*> present(const std::vector<engine::Node*>& nodes) {
  std::vector<engine::Node*> out;
  for (engine::Node* n : nodes)
    if (n) out.push_back(n);
  return out;
}

// The coins label's width once it shows kCoinDigits digits.
float coinsWidth(const engine::Node* coins) {
  if (!coins) return 0;
  // A label of five eights, brought to the coins label's scale, stands for the widest amount
  // expected. The larger width wins, so an amount that is already longer keeps its own.
  LabelBmEx* probe = LabelBmEx::createText(std::string(kCoinDigits, '8').c_str());
  const float own = ui::shownSize(coins).width;
  if (!probe) return own;
  return std::max(own, probe->contentSize().width * std::abs(coins->scaleX()));
}

float widthOf(const std::vector<engine::Node*>& views, float gap, int spareDigits) {
  float w = 0;
  for (engine::Node* v : views) w += hudViewWidth(v, spareDigits);
  // Three views have two gaps. An empty list must skip this, as size() is unsigned and 0 - 1 would
  // wrap to a huge number.
  if (!views.empty()) w += gap * static_cast<float>(views.size() - 1);
  return w;
}

float middleWidth(const HudParts& p, float gap) {
  float w = ui::shownSize(p.title).width;
  if (p.coinIcon) w += gap + ui::shownSize(p.coinIcon).width;
  if (p.coins) w += gap * 0.5f + coinsWidth(p.coins);
  return w;
}

// Multiplies the scale each part already has, so parts shrunk once are not grown back by a later
// layout.
void scaleAll(const HudParts& p, float s) {
  auto shrink = [s](engine::Node* n) {
    if (n) n->setScale(n->scaleX() * s, n->scaleY() * s);
  };
  shrink(p.title);
  shrink(p.coinIcon);
  shrink(p.coins);
  for (engine::Node* n : p.targets) shrink(n);
  for (engine::Node* n : p.clocks) shrink(n);
}

// Left edge at x, centred on the bar's middle line.
void atLeft(engine::Node* n, float x, float midY) {
  if (n) ui::place(n, ui::Anchor::Left, engine::Rect{{x, midY}, {0, 0}});
}

}  // namespace

float hudViewWidth(const engine::Node* view, int spareDigits) {
  if (!view) return 0;
  float right = view->contentSize().width;
  for (engine::Node* child : const_cast<engine::Node*>(view)->children()) {
    float spare = 0;
    // The average width of a child's own children serves as one digit: a number 30 wide with 3
    // glyphs gets 10 more per spare digit.
    if (spareDigits > 0 && child->childCount() > 0)
      spare = child->boundingBox().size.width / static_cast<float>(child->childCount()) * static_cast<float>(spareDigits);
    right = std::max(right, child->boundingBox().maxX() + spare);
  }
  return right * std::abs(view->scaleX());
}

void layoutHud(const HudParts& given, engine::Rect bar) {
  HudParts p = given;
  p.targets = present(given.targets);
  p.clocks = present(given.clocks);
  const float margin = ScreenSolution::sysMargin;
  const float gap = ScreenSolution::sysPadding * 1.5f;
  // The 4 gaps are the two kept free on either side of the middle group, as in lo and hi below.
  const float need = widthOf(p.targets, gap, 0) + widthOf(p.clocks, gap, kClockSpareDigits) + middleWidth(p, gap) + 4 * gap;
  const float room = bar.size.width - 2 * margin;
  if (need > room && need > 0) scaleAll(p, room / need);

  const float midY = bar.midY();
  float x = bar.minX() + margin;
  for (engine::Node* v : p.targets) {
    atLeft(v, x, midY);
    x += hudViewWidth(v, 0) + gap;
  }
  // The loop leaves a gap after the last quota, which is taken back here.
  const float leftEnd = p.targets.empty() ? x : x - gap;
  float right = bar.maxX() - margin;
  for (engine::Node* v : p.clocks) {
    // The clock's number starts at the left: a clock given more time grows rightward.
    right -= hudViewWidth(v, kClockSpareDigits);
    atLeft(v, right, midY);
    right -= gap;
  }
  const float rightStart = p.clocks.empty() ? right : right + gap;
  // The title and the coins centred in what is left, never past its ends.
  const float mid = middleWidth(p, gap);
  const float lo = leftEnd + 2 * gap, hi = rightStart - 2 * gap - mid;
  // The inner max keeps the upper bound from falling below the lower, which std::clamp does not
  // allow. With the bar's middle at 400 and a group 200 wide the start would be 300; a lo of 340
  // moves it to 340.
  float m = std::clamp(bar.midX() - mid * 0.5f, lo, std::max(lo, hi));
  atLeft(p.title, m, midY);
  m += ui::shownSize(p.title).width + gap;
  if (p.coinIcon) {
    atLeft(p.coinIcon, m, midY);
    m += ui::shownSize(p.coinIcon).width + gap * 0.5f;
  }
  atLeft(p.coins, m, midY);
}
