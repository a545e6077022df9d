#pragma once
// The pure rules of play: the named kinds and states, the questions the
// controller asks of the kind table (who hunts whom, who flees from whom,
// who starts fights and takes holes, the coins a catch earns), the items and
// the path-marker transforms. The rows themselves live in ActorKinds.cpp.
#include "game/ActorKinds.h"
#include "game/LevelSchema.h"

struct GameRules {
  // The game's own kinds (their rows in the standard table), shared with
  // the map, the actors, the HUD and the automatic player.
  static constexpr int kMaxKinds = KindTable::kMaxKinds;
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
  static constexpr int kStateCount = kStateFidget + 1;

  // Items: the run speed factor, and the seconds added to each running clock.
  static constexpr float kFastFactor = 1.2f;
  static constexpr float kTimeExpandSeconds = 60;

  static const KindTable& kinds() { return actorkinds::current(); }
  static bool isKind(int type) { return kinds().isKind(type); }
  static bool preyValid(int hunter, int other) { return kinds().preys(hunter, other); }
  static bool enemyValid(int animal, int other) { return kinds().flees(animal, other); }
  static bool attacks(int type) { return kinds().attacks(type); }
  static bool takesHoles(int type) { return kinds().takesHoles(type); }
  static long rewardOf(int type, bool latestLevel) { return kinds().reward(type, latestLevel); }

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
