#pragma once
// The names a level document uses for actors and special cells, shared by
// the map that builds a level and the validator that checks it first.
#include <string>
#include <string_view>

#include "game/ActorKinds.h"

struct LevelSchema {
  // Actor kinds are named by the kind table (game/ActorKinds.h); no level
  // holds more than this many.
  static constexpr int kMaxKinds = KindTable::kMaxKinds;
  // Special cells of "special": a hole (with its "link"), a trap, and the
  // first frame of each water group.
  static constexpr const char* kHole = "hole.psd";
  static constexpr const char* kTrap = "trap.psd";
  static constexpr int kWaterGroups = 4;
  static constexpr const char* kWaterFirst[kWaterGroups] = {"w_11.psd", "w_21.psd", "w_31.psd", "w_41.psd"};

  // Walkability values: 0 closed, anything else open; the bit of weight 2
  // also marks cover, which hides whoever of that kind stands there.
  static constexpr int kGridClosed = 0;
  static constexpr int kGridCover = 2;

  // Transform codes ("trans" of a tile, special cell or path marker),
  // tested in this order: any odd code is a quarter turn.
  static constexpr int kTransNone = 0;
  static constexpr int kTransQuarter = 1;  // 90 degrees clockwise
  static constexpr int kTransHalf = 2;     // 180 degrees
  static constexpr int kTransThreeQuarters = 4;  // 270 degrees
  static constexpr int kTransMirrorX = 16;  // left to right
  static constexpr int kTransMirrorY = 32;  // top to bottom

  // The actor kind of an element's name, or -1.
  static int kindOf(std::string_view name) { return actorkinds::current().kindOf(name); }
  // The kind a "map" child stands for: unknown names count as the fox's.
  static int kindOfGrid(std::string_view name) {
    const int kind = kindOf(name);
    return kind < 0 ? 0 : kind;
  }
  static bool isWater(std::string_view name) {
    for (const char* first : kWaterFirst) {
      if (name == first) return true;
    }
    return false;
  }
  static bool isSpecialName(std::string_view name) { return name == kHole || name == kTrap || isWater(name); }
};
