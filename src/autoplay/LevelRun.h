#pragma once
// One level played by the automatic player on the real game screen: a fresh
// engine on the null backend, a save in a scratch folder holding the levels
// before it and the coins a player would have by then, and the virtual clock
// stepped a frame at a time until the level's result dialog shows.
#include <string>
#include <vector>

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
  float idleLostAt = -1;                 // survival: when standing still lost, or -1
  long coinsAtStart = 0;
  std::vector<std::string> items;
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
};

// The coins a player has on reaching `level`: every earlier level's quota
// caught and half its clock left as the first-completion bonus.
long coinsBefore(int level);

LevelOutcome playLevel(int level, const RunOptions& options);
