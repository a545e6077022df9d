#pragma once
// One level played by the automatic player on the real game screen: a fresh
// engine on the null backend, a save in a scratch folder holding the levels
// before it and the coins a player would have by then, and the virtual clock
// stepped a frame at a time until the level's result dialog shows.
#include <string>
#include <vector>

#include "autoplay/LevelOutcome.h"
#include "engine/base/Geometry.h"

class GameScene;

struct RunOptions {
  std::string assetsDir;
  std::string dataDir;  // scratch folder for the save
  long seed = 1;
  bool trace = false;  // each tap to stderr
  bool idle = false;  // the fox never moves (survival levels must then be lost)
  engine::Size window{800, 480};
  bool person = false;  // the player-like profile: the screen only, slower, less exact
  int lastLevel = 28;   // the whole game stops after this level
  int attempt = 1;      // which try at the level: a person's hand varies from try to try
};

// Seconds between two decisions of each profile.
float thinkInterval(const RunOptions& options);
// A fresh engine on the null backend at the options' window size.
void resetEngine(const RunOptions& options);
// An empty save in the options' scratch folder, open in the store.
void openFreshSave(const RunOptions& options);

// The level on the running game scene, played from its tutorial (followed
// step by step when one shows) until its result dialog shows. `clock` is the
// virtual time the frames stepped so far, and goes on.
LevelOutcome playShownLevel(GameScene* scene, const RunOptions& options, float* clock);

// The coins a player has on reaching `level`: every earlier level's quota
// caught and half its clock left as the first-completion bonus.
long coinsBefore(int level);

LevelOutcome playLevel(int level, const RunOptions& options);
