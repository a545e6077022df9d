/*
 * Turns the numbers recorded for one level into margins, a verdict and a line of report. Margins
 * are the percent of a clock left, with a negative value for a clock the level does not have. The
 * tighter one is held against a band that depends on the level number, and line() puts the figures
 * and the verdict together.
 */
#include "autoplay/LevelOutcome.h"

#include <algorithm>
#include <cstdio>

namespace {

// Where a level's clocks should leave the player: teaching levels may be
// generous, later ones must matter.
constexpr int kLastTeachingLevel = 5;
constexpr float kTeachingMaxMargin = 85;
constexpr float kMinMargin = 10;
constexpr float kMaxMargin = 70;

// 15 s left of 60 gives 25. An overrun clock gives 0, not a negative number, which would read as
// "no clock".
float percent(float left, float limit) { return limit > 0 ? 100.0f * std::max(0.0f, left) / limit : -1; }

}  // namespace

float LevelOutcome::totalMargin() const { return percent(totalLeft, totalLimit); }
float LevelOutcome::itemMargin() const { return percent(itemLowest, itemLimit); }

// A missing clock must not win the minimum: total 40 with no item clock gives 40. With neither
// clock the result stays negative.
float LevelOutcome::tightestMargin() const {
  const float a = totalMargin(), b = itemMargin();
  if (a < 0) return b;
  if (b < 0) return a;
  return std::min(a, b);
}

// Empty means nothing to report. The first reason found wins, so margins are looked at only for a
// won, non-survival level that used no "time" item. A margin of 80 passes on level 5 but is too
// loose on level 6; the teaching levels have no lower bound.
std::string LevelOutcome::outsideBand() const {
  if (!won) return "lost";
  if (std::find(items.begin(), items.end(), "time") != items.end()) return "needed more time";
  if (survival) return idleLostAt < 0 && idleLostAt != kIdleNotChecked ? "survived standing still" : "";
  const float m = tightestMargin();
  if (m < 0) return "";
  if (level <= kLastTeachingLevel) return m > kTeachingMaxMargin ? "clocks too loose" : "";
  if (m < kMinMargin) return "clocks too tight";
  if (m > kMaxMargin) return "clocks too loose";
  return "";
}

std::string LevelOutcome::line() const {
  char head[96];
  std::snprintf(head, sizeof head, "level %02d  %-4s  %6.1f s", level, won ? "won" : "lost", seconds);
  std::string text = head;
  if (!won) text += "  (" + end + ")";
  if (tries > 1) {
    text += wonOnTry > 0 ? "  (won on try " + std::to_string(wonOnTry) + ")"
                         : "  (not won in " + std::to_string(tries) + " tries)";
  }
  char part[128];
  if (survival) {
    std::snprintf(part, sizeof part, "  survival: nearest threat %.1f cells", nearest);
    text += part;
    if (idleLostAt >= 0) {
      std::snprintf(part, sizeof part, ", standing still lost at %.1f s", idleLostAt);
      text += part;
    } else if (idleLostAt != kIdleNotChecked) {
      text += ", standing still survived";
    }
  } else {
    text += "  margin";
    if (totalLimit > 0) {
      std::snprintf(part, sizeof part, " total %.0f%%", totalMargin());
      text += part;
    }
    if (itemLimit > 0) {
      std::snprintf(part, sizeof part, " item %.0f%%", itemMargin());
      text += part;
    }
  }
  if (!items.empty()) {
    text += "  items";
    for (const std::string& i : items) text += " " + i;
  }
  if (std::find(items.begin(), items.end(), "time") != items.end()) text += "  [needed more time]";
  const std::string band = outsideBand();
  // A loss and the need for more time are already in the text by now, so neither is added twice.
  if (won && !band.empty() && band != "needed more time") text += "  [" + band + "]";
  if (numbers) {
    // The item gap is how far that clock ran down at its lowest: a limit of 20 with 6.5 left
    // prints 13.50.
    std::snprintf(part, sizeof part, "  | used %.2f item-gap %.2f", seconds, itemLimit - itemLowest);
    text += part;
  }
  return text;
}
