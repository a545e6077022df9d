#pragma once
// One level played by the automatic player on the real game screen: a fresh
// engine on the null backend, a save in a scratch folder holding the levels
// before it and the coins a player would have by then, and the virtual clock
// stepped a frame at a time until the level's result dialog shows.
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

class GameScene;

struct LevelOutcome {
  int level = 0;
  bool built = false;
  bool won = false;
  bool survival = false;
  std::string end;  // how it ended: "won", "time", "fox", "invalid", "stuck"
  float seconds = 0;
  float totalLimit = 0, totalLeft = 0;   // total clock at the end
  float itemLimit = 0, itemLowest = 0;   // item clock at its lowest
  float nearest = 0;                     // cells: nearest threat or bullet
  static constexpr float kIdleNotChecked = -2;
  float idleLostAt = -1;                 // survival: when standing still lost, -1 if it survived
  long coinsAtStart = 0;
  std::vector<std::string> items;
  int tries = 1;     // attempts played (the whole game replays a lost level)
  int wonOnTry = 1;  // the attempt that won, 0 if none
  bool numbers = false;  // the raw seconds too, for tuning the clocks

  // Percent of each running clock left (the item clock at its lowest);
  // the smaller of the two, or -1 without clocks.
  float totalMargin() const;
  float itemMargin() const;
  float tightestMargin() const;
  // The clocks' band this level is tuned to; "" when inside it.
  std::string outsideBand() const;
  std::string line() const;
};

struct RunOptions {
  std::string assetsDir;
  std::string dataDir;  // scratch folder for the save
  long seed = 1;
  bool trace = false;  // each tap to stderr
  bool idle = false;  // the fox never moves (survival levels must then be lost)
  engine::Size window{800, 480};
  bool person = false;  // the player-like profile: the screen only, slower, less exact
  int lastLevel = 28;   // the whole game stops after this level
};

// Seconds between two decisions of each profile.
float thinkInterval(const RunOptions& options);
// A fresh engine on the null backend at the options' window size.
void resetEngine(const RunOptions& options);

// The level on the running game scene, played from its tutorial (followed
// step by step when one shows) until its result dialog shows. `clock` is the
// virtual time the frames stepped so far, and goes on.
LevelOutcome playShownLevel(GameScene* scene, const RunOptions& options, float* clock);

// The coins a player has on reaching `level`: every earlier level's quota
// caught and half its clock left as the first-completion bonus.
long coinsBefore(int level);

LevelOutcome playLevel(int level, const RunOptions& options);
