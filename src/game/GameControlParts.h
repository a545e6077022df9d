#pragma once
// Small helpers shared by the files the play controller is split into
// (GameControl*.cpp). Not for use outside them.
#include <cmath>
#include <vector>

#include "core/Utility.h"
#include "game/GameControl.h"
#include "game/GameSprite.h"

// Inline for the ticks' loops over every pair of actors.
inline GameSprite* GameControl::actorAt(size_t index) const {
  return static_cast<GameSprite*>(sprites_->at(index));
}

namespace gamecontrol {

// The empty waypoint list: an actor told to play a state in place.
inline const std::vector<quorvane::PointF>& noPath() {
  static const std::vector<quorvane::PointF> empty;
  return empty;
}

inline float distance2(quorvane::PointF a, quorvane::PointF b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  return dx * dx + dy * dy;
}

inline float distance(quorvane::PointF a, quorvane::PointF b) { return std::sqrt(distance2(a, b)); }

}  // namespace gamecontrol
