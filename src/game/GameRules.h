#pragma once
// The pure rules of play, as tables: who hunts whom, who flees from whom,
// who starts fights and who takes holes, the coins a catch earns, the idle
// actions of each kind, the items and the path-marker transforms. The play
// controller, its tests and the level tools share them: tools/levels/
// game_rules.py reads this file, so keep each table in the form it has here
// (one row per kind, named codes or plain numbers).
#include "game/LevelSchema.h"

struct GameRules {
  // Actor kinds (type ids), shared with the map, the actors and the HUD.
  static constexpr int kKinds = LevelSchema::kKinds;
  static constexpr int kFox = 0;
  static constexpr int kDuck = 1;
  static constexpr int kRabbit = 2;
  static constexpr int kWolf = 3;
  static constexpr int kBear = 4;
  static constexpr int kHunter = 5;

  // Animation states, named by what the actor does in them.
  static constexpr int kStateNone = -1;
  static constexpr int kStateIdle = 0;
  static constexpr int kStateWalk = 1;
  static constexpr int kStateRun = 2;
  static constexpr int kStateSit = 3;
  static constexpr int kStateRest = 4;     // lying down (the bear sleeps)
  static constexpr int kStateEat = 5;
  static constexpr int kStateScratch = 6;  // the fox
  static constexpr int kStateLie = 7;      // the fox
  static constexpr int kStateHowl = 8;
  static constexpr int kStateMark = 9;     // the wolf marks its ground
  static constexpr int kStateShot = 10;
  static constexpr int kStateFidget = 11;  // the hunter scratches his head

  // kPrey[hunter][other]: the hunter may take the other as prey.
  static constexpr bool kPrey[kKinds][kKinds] = {
      // fox  duck   rabbit wolf   bear   hunter
      {false, false, false, false, false, false},  // fox: hunts only as the player steers it
      {false, false, false, false, false, false},  // duck
      {false, false, false, false, false, false},  // rabbit
      {true, true, true, false, false, false},     // wolf
      {true, true, true, true, false, true},       // bear
      {true, true, true, true, true, false},       // hunter
  };

  // kFlees[animal][other]: the animal flees from the other.
  static constexpr bool kFlees[kKinds][kKinds] = {
      // fox  duck   rabbit wolf   bear   hunter
      {false, false, false, false, false, false},  // fox
      {true, false, false, true, true, true},      // duck
      {true, false, false, true, true, true},      // rabbit
      {false, false, false, false, true, false},   // wolf
      {false, false, false, false, false, false},  // bear
      {false, false, false, true, true, false},    // hunter
  };

  // Kinds that start a fight on contact, and kinds whose runs use holes.
  static constexpr bool kAttacks[kKinds] = {true, false, false, true, true, false};
  static constexpr bool kTakesHoles[kKinds] = {true, false, true, false, false, false};

  // Coins for a catch: {on an earlier level, on the latest completed level}.
  static constexpr long kReward[kKinds][2] = {
      {0, 0},       // fox
      {60, 200},    // duck
      {60, 200},    // rabbit
      {140, 400},   // wolf
      {200, 600},   // bear
      {300, 1000},  // hunter
  };

  // Idle actions by kind. Walk, where present, is always the last entry, so
  // the entries before it are the actions that stay in place. The fox never
  // wanders by itself.
  static constexpr int kIdleFox[] = {kStateScratch, kStateLie, kStateSit};
  static constexpr int kIdleDuck[] = {kStateIdle, kStateEat, kStateRest, kStateWalk};
  static constexpr int kIdleRabbit[] = {kStateIdle, kStateRest, kStateWalk};
  static constexpr int kIdleWolf[] = {kStateIdle, kStateHowl, kStateMark, kStateWalk};
  static constexpr int kIdleBear[] = {kStateIdle, kStateRest, kStateSit, kStateWalk};
  static constexpr int kIdleHunter[] = {kStateIdle, kStateWalk, kStateFidget, kStateWalk};

  // Items: the run speed factor, and the seconds added to each running clock.
  static constexpr float kFastFactor = 1.2f;
  static constexpr float kTimeExpandSeconds = 60;

  static bool isKind(int type) { return type >= 0 && type < kKinds; }
  static bool preyValid(int hunter, int other) {
    return isKind(hunter) && isKind(other) && kPrey[hunter][other];
  }
  static bool enemyValid(int animal, int other) {
    return isKind(animal) && isKind(other) && kFlees[animal][other];
  }
  static bool attacks(int type) { return isKind(type) && kAttacks[type]; }
  static bool takesHoles(int type) { return isKind(type) && kTakesHoles[type]; }
  static long rewardOf(int type, bool latestLevel) {
    return isKind(type) ? kReward[type][latestLevel ? 1 : 0] : 0;
  }

  // Transform of the end marker, by the direction of the last leg (the
  // column test comes first). Rows count upward.
  static int endTransform(int beforeColumn, int beforeRow, int column, int row) {
    if (column < beforeColumn) return LevelSchema::kTransHalf;
    if (column > beforeColumn) return LevelSchema::kTransNone;
    if (row < beforeRow) return LevelSchema::kTransQuarter;
    if (row > beforeRow) return LevelSchema::kTransThreeQuarters;
    return LevelSchema::kTransNone;
  }
  // Transform of the corner marker, by the directions of both legs.
  static int cornerTransform(int fromColumn, int fromRow, int cornerColumn, int cornerRow, int toColumn,
                             int toRow) {
    const bool secondUp = toRow > cornerRow;
    const bool secondRight = toColumn > cornerColumn;
    if (cornerColumn > fromColumn) return secondUp ? LevelSchema::kTransQuarter : LevelSchema::kTransNone;
    if (cornerColumn < fromColumn) return secondUp ? LevelSchema::kTransHalf : LevelSchema::kTransThreeQuarters;
    if (cornerRow > fromRow) return secondRight ? LevelSchema::kTransThreeQuarters : LevelSchema::kTransNone;
    return secondRight ? LevelSchema::kTransHalf : LevelSchema::kTransQuarter;
  }
};
