#pragma once
// What the automatic player's parts share: its tuning numbers and a few
// small helpers on cells and boxes. Only the player's own files include it.
#include <algorithm>
#include <cmath>

#include "autoplay/Sight.h"
#include "engine/scene/Node.h"
#include "game/GameSprite.h"

namespace autoplay {

inline constexpr float kDodgeDistance = 0.8f;   // cells: a bullet passing nearer than this hits
inline constexpr float kBulletHorizon = 1.3f;   // seconds ahead a bullet is worth sidestepping
inline constexpr float kCatchSafety = 0.6f;     // cells of room a chase keeps from what beats the fox
inline constexpr float kSurvivalSafety = 2.0f;  // on a survival level the fox moves when room drops below
inline constexpr float kRetapSeconds = 1.2f;
inline constexpr float kBulletSpeed = 4.0f;    // cells a second: six cells in 1.5 s
inline constexpr float kRushDistance = 1.3f;   // cells from a hunter where the fox goes in anyway
// A person, slower to sidestep, is better off finishing a hunter from a little farther.
inline constexpr float kPersonRushDistance = 1.8f;
inline constexpr float kRushSeconds = 1.0f;    // after a shot, the time to close in
inline constexpr float kWaitDistance = 3.0f;     // cells from a hunter to wait for its shot, in its sight
inline constexpr float kCoverCost = 0.5f;        // a wait in cover draws no shot
inline constexpr float kCoverRushDistance = 2.4f;  // cells from a hunter a person closes from cover
inline constexpr long kMaxTimeItems = 3;
inline constexpr float kStuckSeconds = 1.5f;  // a chase held up this long dares more
inline constexpr float kDareSeconds = 3.0f;    // for so long
inline constexpr float kStuckRoom = -0.5f;     // cells inside a threat's sight it then dares
inline constexpr float kHoleHunterRoom = 3.0f;  // cells from a hunter a hole may let the fox out
inline constexpr float kFleeKeep = 0.6f;      // cells of room a flight keeps its way for
inline constexpr float kRecallSlack = 1.0f;    // cells a remembered threat may have moved unseen
inline constexpr float kKeepPrey = 1.5f;      // cells of route a chase keeps to its prey
inline constexpr size_t kKeepDetour = 2;       // cells a run under way may cost over the best
inline constexpr float kCloudRoom = 2.5f;      // cells between a prey and a predator for a safe catch

// Ducks and rabbits run from the fox; the rest come at it or keep their ground.
inline bool fleesAlongLines(const Seen& s) { return GameRules::kinds().flees(s.type, GameRules::kFox); }

inline bool sameCell(const Cell& a, const Cell& b) { return a.column == b.column && a.row == b.row; }

inline float length(engine::Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

inline engine::Rect worldBox(const engine::Node* n) {
  const engine::Size s = n->contentSize();
  const engine::Vec2 a = n->toWorld({0, 0});
  const engine::Vec2 b = n->toWorld({s.width, s.height});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

}  // namespace autoplay
