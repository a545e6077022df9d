// Going after a hunter. It fires when its current doing ends, if it sees the
// fox then. The fast player knows when that is: it runs in when the fox gets
// there first (or is still out of its sight when it next decides), else waits
// just out of its sight, in cover where there is some, for a longer doing. A
// person cannot know: it waits in the hunter's sight, stepping across its
// line of fire, and runs in right after a shot.
#include "autoplay/AutoPlayer.h"
#include "autoplay/AutoPlayerTuning.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/GameBg.h"
#include "gamescreen/GameLayer.h"

using namespace autoplay;

namespace {

constexpr float kShotMargin = 0.25f;     // seconds to spare before a shot
constexpr float kShortestDoing = 1.4f;   // a hunter's shortest doing after it decides
constexpr float kSightMargin = 0.35f;    // cells kept beyond a hunter's sight while waiting
constexpr float kThinkLag = 0.1f;        // seconds before the next decision sees the fox arrive
constexpr float kPersonLag = 0.35f;      // and for a person
constexpr int kWaitReach = 7;            // cells a wait spot may lie from the fox
constexpr float kCloudSeconds = 1.2f;    // a catch's cloud and the step out of it
constexpr float kPointBlank = 2.5f;      // cells from a hunter where its shot is hard to sidestep

}  // namespace

// Whether the hunter notices the fox standing at p (on cell c).
bool AutoPlayer::seenBy(const Seen& h, PointF p, const Cell& c, float margin) const {
  return p.distance(h.pos) <= (routes_.cover(c) ? h.nose : h.eye) + margin * sight_.cell;
}

// Seconds for the fox to run the route to contact with the hunter at its end.
float AutoPlayer::rushSeconds(const std::vector<Cell>& r, const Seen& h, PointF from) const {
  if (r.size() < 2) return kThinkLag;
  float length = from.distance(GameBg::getCenterCell(&r[1])) + static_cast<float>(r.size() - 2) * sight_.cell;
  int turns = 0;
  for (size_t i = 2; i < r.size(); ++i) {
    const bool before = r[i - 1].row == r[i - 2].row, now = r[i].row == r[i - 1].row;
    turns += before != now ? 1 : 0;
  }
  const bool lastAlongRow = r[r.size() - 1].row == r[r.size() - 2].row;
  const float contact = lastAlongRow ? sight_.fox.halfWidth + h.halfWidth : sight_.fox.halfHeight + h.halfHeight;
  const float speed = std::max(1.0f, sight_.foxSpeed);
  const float lag = sight_.person ? kPersonLag : kThinkLag;
  return std::max(0.0f, length - contact) / speed + lag * static_cast<float>(1 + std::max(0, turns - 1));
}

// Where the fox is `t` seconds into running the route.
PointF AutoPlayer::alongRoute(const std::vector<Cell>& r, float t) const {
  PointF at = sight_.fox.pos;
  float left = std::max(0.0f, t - kThinkLag) * std::max(1.0f, sight_.foxSpeed);
  for (size_t i = 1; i < r.size() && left > 0; ++i) {
    const PointF next = GameBg::getCenterCell(&r[i]);
    const float step = at.distance(next);
    if (step >= left) return at + (next - at) * (left / step);
    left -= step;
    at = next;
  }
  return at;
}

// Whether running the route now beats the hunter's next shot.
bool AutoPlayer::rushBeatsShot(const std::vector<Cell>& r, const Seen& h) const {
  const float rush = rushSeconds(r, h, sight_.fox.pos);
  if (rush + kShotMargin < h.shotIn) return true;
  // Out of its sight when it next decides, the fox has its whole next doing.
  if (rush + kShotMargin >= h.shotIn + kShortestDoing) return false;
  for (float dt = -0.3f; dt <= 0.31f; dt += 0.1f) {
    const PointF then = alongRoute(r, std::max(0.0f, h.shotIn + dt));
    if (seenBy(h, then, routes_.cellOf(then), kSightMargin)) return false;
  }
  return true;
}

bool AutoPlayer::engageHunter(const Seen& h) {
  const Cell here = routes_.cellOf(sight_.fox.pos);
  const Cell at = routes_.cellOf(h.pos);
  const std::vector<Cell> r = routes_.route(here, at);
  if (r.empty()) return false;
  // A person goes in right after a shot; else it waits a little way off,
  // ready to step aside (AutoPlayerChase.cpp).
  if (sight_.person) return waitForShot(h);
  bool othersQuiet = true;
  for (const Seen& o : sight_.actors) {
    if (!GameRules::kinds().isHunter(o.type) || o.node == h.node) continue;
    const float rush = rushSeconds(r, h, sight_.fox.pos);
    const PointF then = alongRoute(r, o.shotIn);
    if (o.shotIn < rush + kShotMargin && seenBy(o, then, routes_.cellOf(then), 0.2f)) othersQuiet = false;
    // The catch holds the fox in its cloud for a moment, in plain sight.
    if (o.shotIn < rush + kCloudSeconds && seenBy(o, h.pos, at, 0.2f)) othersQuiet = false;
  }
  if (othersQuiet && rushBeatsShot(r, h)) {
    if (trace_) std::fprintf(stderr, "%6.1f run in: %.2f s against a shot in %.2f s\n", sight_.now, rushSeconds(r, h, sight_.fox.pos), h.shotIn);
    return false;  // the chase runs in
  }
  // Wait: the spot out of every hunter's sight from which the run in is shortest.
  const float hereSafety = routes_.safety(here);
  Cell best = here;
  float bestScore = 1e9f;
  for (int dc = -kWaitReach; dc <= kWaitReach; ++dc) {
    for (int dr = -kWaitReach; dr <= kWaitReach; ++dr) {
      const Cell c{here.column + dc, here.row + dr};
      if (std::abs(dc) + std::abs(dr) > kWaitReach || !GameBg::isInside(c.column, c.row)) continue;
      if (!routes_.open(c) || routes_.isTrap(c) || routes_.isHole(c)) continue;
      const PointF centre = GameBg::getCenterCell(&c);
      bool seen = false;
      for (const Seen& o : sight_.actors) seen = seen || (GameRules::kinds().isHunter(o.type) && seenBy(o, centre, c, kSightMargin));
      if (seen || routes_.safety(c) < kCatchSafety) continue;
      const std::vector<Cell> cells = sameCell(c, here) ? std::vector<Cell>{here} : routes_.tapPath(here, c);
      if (cells.empty()) continue;
      bool bad = !routes_.bulletSafe(cells);
      for (const Cell& x : cells) {
        bad = bad || (routes_.isTrap(x) && !sameCell(x, here));
        bad = bad || (!sameCell(x, here) && routes_.safety(x) < std::min(kCatchSafety, hereSafety));
      }
      // Best not in a hunter's sight on the way when it next decides.
      float exposed = 0;
      for (const Seen& o : sight_.actors) {
        if (!GameRules::kinds().isHunter(o.type)) continue;
        for (float dt = -0.2f; dt <= 0.21f; dt += 0.1f) {
          const PointF then = alongRoute(cells, std::max(0.0f, o.shotIn + dt));
          if (seenBy(o, then, routes_.cellOf(then), 0.2f)) exposed = std::max(exposed, 5 - then.distance(o.pos) / sight_.cell);
        }
      }
      engine::Vec2 tapAt;
      if (bad || (!sameCell(c, here) && !taps_.tappable(c, &tapAt))) continue;
      const std::vector<Cell> in = routes_.route(c, at);
      if (in.empty()) continue;
      const float travel = sight_.fox.pos.distance(centre) / std::max(1.0f, sight_.foxSpeed);
      const bool kept = sameCell(c, here) || (taps_.hasTap && sameCell(c, taps_.lastTap));
      const float score = rushSeconds(in, h, centre) + 0.5f * travel - (kept ? 0.15f : 0.0f) + exposed;
      if (score < bestScore) {
        bestScore = score;
        best = c;
      }
    }
  }
  if (bestScore >= 1e9f) return waitForShot(h);
  if (sameCell(best, here)) return true;
  taps_.why = "wait out of sight";
  return taps_.tapOrKeep(best);
}

// The fast player's check on any run: no hunter fires at the fox from close
// by on the way (for the hunter being run in on, engageHunter decides).
bool AutoPlayer::shotFree(const std::vector<Cell>& cells, const engine::Node* except) const {
  if (sight_.person) return true;
  for (const Seen& o : sight_.actors) {
    if (!GameRules::kinds().isHunter(o.type) || o.node == except) continue;
    for (float dt = -0.2f; dt <= 0.21f; dt += 0.1f) {
      const PointF then = alongRoute(cells, std::max(0.0f, o.shotIn + dt));
      if (then.distance(o.pos) < kPointBlank * sight_.cell && seenBy(o, then, routes_.cellOf(then), 0.2f)) return false;
    }
  }
  return true;
}

// A hunter that sees the fox fires at it now and then; close in right after
// a shot, and before one keep far enough off to sidestep it.
bool AutoPlayer::waitForShot(const Seen& hunter) {
  const float d = sight_.fox.pos.distance(hunter.pos) / sight_.cell;
  const float sense = hunter.eye / sight_.cell;
  if (d > sense + 0.3f || d < (sight_.person ? kPersonRushDistance : kRushDistance)) return false;
  // Just fired: go in, unless another hunter by it may fire first.
  if (sight_.now - sight_.lastShot < kRushSeconds && othersJustFired(hunter, d)) return false;
  const Cell here = routes_.cellOf(sight_.fox.pos);
  // In cover it never sees the fox to fire: close in from there when near
  // enough, else wait out in its sight.
  if (sight_.person && routes_.cover(here) && d < kCoverRushDistance) return false;
  const float hereScore = -std::abs(d - kWaitDistance) - (routes_.cover(here) ? kCoverCost : 0.0f);
  Cell best = here;
  float bestScore = hereScore + 0.2f;
  for (int dc = -3; dc <= 3; ++dc) {
    for (int dr = -3; dr <= 3; ++dr) {
      const Cell c{here.column + dc, here.row + dr};
      if ((dc == 0 && dr == 0) || !GameBg::isInside(c.column, c.row)) continue;
      if (!routes_.open(c) || routes_.isTrap(c) || routes_.isHole(c)) continue;
      const std::vector<Cell> cells = routes_.tapPath(here, c);
      if (cells.empty()) continue;
      bool bad = false;
      for (const Cell& x : cells) bad = bad || routes_.isTrap(x) || routes_.cellDanger(x) > 1.0f;
      bad = bad || !routes_.bulletSafe(cells);
      engine::Vec2 at;
      if (bad || !taps_.tappable(c, &at)) continue;
      const float dc2 = GameBg::getCenterCell(&c).distance(hunter.pos) / sight_.cell;
      const float coverCost = routes_.cover(c) ? kCoverCost : 0;
      const float score = -std::abs(dc2 - kWaitDistance) - coverCost - 0.05f * static_cast<float>(cells.size());
      if (score > bestScore) {
        bestScore = score;
        best = c;
      }
    }
  }
  if (sameCell(best, here)) return (sight_.person && !routes_.cover(here) && sidestep(hunter)) || d < kWaitDistance + 0.5f;
  if (taps_.hasTap && sameCell(best, taps_.lastTap) && sight_.now - taps_.lastTapTime < kRetapSeconds) return true;
  taps_.why = "wait for shot";
  return taps_.tapCell(best);
}

// In a hunter's sight a person never stands still: a cell to and fro across
// its line of fire, so that a shot at where the fox stood goes by.
bool AutoPlayer::sidestep(const Seen& hunter) {
  const Cell here = routes_.cellOf(sight_.fox.pos);
  if (taps_.hasTap && !sameCell(here, taps_.lastTap) && sight_.now - taps_.lastTapTime < kRetapSeconds) return true;
  const engine::Vec2 line = sight_.fox.pos - hunter.pos;
  const float len = std::max(1.0f, length(line));
  const Cell steps[4] = {{here.column + 1, here.row}, {here.column - 1, here.row}, {here.column, here.row + 1},
                         {here.column, here.row - 1}};
  Cell best = here;
  float bestScore = 1e9f;
  for (const Cell& c : steps) {
    if (!GameBg::isInside(c.column, c.row) || !routes_.open(c) || routes_.isTrap(c) || routes_.isHole(c)) continue;
    engine::Vec2 at;
    if (routes_.safety(c) < kCatchSafety || !routes_.bulletSafe({here, c}) || !taps_.tappable(c, &at)) continue;
    const engine::Vec2 step = GameBg::getCenterCell(&c) - sight_.fox.pos;
    const float along = std::abs(step.x * line.x + step.y * line.y) / (len * sight_.cell);
    const float d = GameBg::getCenterCell(&c).distance(hunter.pos) / sight_.cell;
    const float score = along + std::abs(d - kWaitDistance);
    if (score < bestScore) {
      bestScore = score;
      best = c;
    }
  }
  if (sameCell(best, here)) return false;
  taps_.why = "sidestep";
  return taps_.tapCell(best);
}

// Whether every other hunter that would see the fox at this one has fired
// lately enough not to fire again before the fox gets there and away.
bool AutoPlayer::othersJustFired(const Seen& hunter, float cells) const {
  const float rush = cells / 3.0f + (sight_.person ? kPersonLag : kThinkLag) + kCloudSeconds;
  for (const Seen& o : sight_.actors) {
    if (!GameRules::kinds().isHunter(o.type) || o.node == hunter.node) continue;
    if (o.pos.distance(hunter.pos) > o.eye + sight_.cell) continue;
    if (o.shotIn < rush) return false;
  }
  return true;
}
