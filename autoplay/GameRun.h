#pragma once
// The whole game played as a new player meets it: a fresh save, the
// language screen, home, the level list, then every level in order with
// its tutorial followed, each won level left by "next", until the game-end
// dialog. A lost level is replayed (a few times) so that the run goes on.
#include <functional>
#include <string>
#include <vector>

#include "autoplay/LevelRun.h"

struct GameOutcome {
  std::vector<LevelOutcome> levels;  // one per level reached, its first try
  bool gameEnd = false;              // the game-end dialog showed
  std::string stopped;               // where the run could not go on, or ""
  int won() const;
};

// Tries at a lost level before the run gives up; a person keeps at it longer.
constexpr int kMaxTries = 5;
constexpr int kPersonMaxTries = 8;

// `onLevel` (may be empty) hears each level's result as it comes.
GameOutcome playWholeGame(const RunOptions& options, const std::function<void(const LevelOutcome&)>& onLevel);
