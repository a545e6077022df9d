#pragma once
// How one level went for the automatic player, and the line it prints.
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
