#pragma once
// The top bar's parts laid out along the bar: the quotas from the left, the
// clocks from the right, the level's title and the coins in the space
// between. When they would not fit (five quotas, two clocks and a long
// title on a small window) everything shrinks together.
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

struct HudParts {
  engine::Node* title = nullptr;
  engine::Node* coinIcon = nullptr;
  engine::Node* coins = nullptr;             // the coins label; it may grow to kCoinDigits
  std::vector<engine::Node*> targets;        // left to right; nulls are skipped
  std::vector<engine::Node*> clocks;         // right to left; nulls are skipped
};

inline constexpr int kCoinDigits = 5;
// Room for a clock to gain a digit when the player buys more time.
inline constexpr int kClockSpareDigits = 1;

// `bar` is the bar's rectangle in the parts' parent space.
void layoutHud(const HudParts& parts, engine::Rect bar);

// The width a quota or clock view takes with its number, in its parent's space.
// With `spareDigits`, room for that many more digits of its number.
float hudViewWidth(const engine::Node* view, int spareDigits);
