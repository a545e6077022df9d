// Going after what the quotas ask for: the cheapest prey by route, kept
// unless another is clearly better, and, for a person, looking for prey out
// of view. Hunters are gone after in AutoPlayerHunters.cpp.
#include "autoplay/AutoPlayer.h"
#include "autoplay/AutoPlayerTuning.h"

#include <cstdlib>
#include <string>

#include "engine/core/Director.h"
#include "game/GameBg.h"
#include "game/GameControl.h"
#include "gamescreen/GameLayer.h"

using namespace autoplay;

bool AutoPlayer::chase() {
  const Cell here = routes_.cellOf(sight_.fox.pos);
  std::vector<Cell> bestRoute;
  float bestCost = 1e9f;
  const Seen* prey = nullptr;
  for (const Seen& s : sight_.actors) {
    if (!sight_.wanted(s)) continue;
    const Cell to = routes_.cellOf(s.pos);
    std::vector<Cell> r = routes_.route(here, to);
    if (r.empty()) continue;
    // The fight cloud holds the fox for a moment: not next to what beats it.
    float threatNear = 0;
    for (const Seen& t : sight_.actors) {
      const bool beatsFox = sight_.isThreat(t) && !GameRules::kinds().isHunter(t.type);
      if (beatsFox && t.pos.distance(s.pos) < kCloudRoom * sight_.cell) threatNear = 20;
    }
    // The one already chased keeps the chase unless another is clearly nearer.
    const float keep = s.node == chasing_ ? kKeepPrey : 0.0f;
    const float cost = static_cast<float>(r.size()) + routes_.pathDanger(r) * 2 + threatNear - keep;
    if (cost < bestCost) {
      bestCost = cost;
      bestRoute = r;
      prey = &s;
    }
  }
  if (bestRoute.empty()) return false;
  if (prey && GameRules::kinds().isHunter(prey->type) && engageHunter(*prey)) return true;
  const bool samePrey = prey && prey->node == chasing_;
  chasing_ = prey ? prey->node : nullptr;
  if (bestRoute.size() < 2) return closeIn(*prey);
  if (samePrey && std::string(taps_.why) == "chase" && keepRunning(here, bestRoute)) return true;
  // Through a hole the route goes on from its far end: first stop there.
  size_t last = bestRoute.size() - 1;
  for (size_t i = 1; i + 1 < bestRoute.size(); ++i) {
    Cell link;
    if (routes_.isHole(bestRoute[i], &link) && sameCell(link, bestRoute[i + 1])) {
      last = i;
      break;
    }
  }
  const std::vector<Cell> firstLeg(bestRoute.begin(), bestRoute.begin() + static_cast<long>(last) + 1);
  const float allowed = routes_.pathDanger(firstLeg) + 0.25f;
  const float hereSafety = routes_.safety(here);
  // Held up too long by what would notice the fox, a chase dares to be
  // noticed for a while (and does not flee at once from it).
  if (sight_.now - taps_.lastTapTime > kStuckSeconds) daringUntil_ = sight_.now + kDareSeconds;
  const float roomWanted = sight_.now < daringUntil_ ? kStuckRoom : kCatchSafety;
  for (size_t i = last; i >= 1; --i) {
    const Cell& c = bestRoute[i];
    Cell link;
    const bool intended = i + 1 < bestRoute.size() && routes_.isHole(c, &link) && sameCell(link, bestRoute[i + 1]);
    if (routes_.isHole(c, &link) && !intended && i != bestRoute.size() - 1) continue;
    const std::vector<Cell> cells = routes_.tapPath(here, c);
    if (cells.empty()) continue;
    bool trap = false;
    for (const Cell& x : cells) trap = trap || (routes_.isTrap(x) && !sameCell(x, here));
    if (trap || routes_.pathDanger(cells) > allowed || !routes_.bulletSafe(cells)) continue;
    // Not where flight would turn the fox straight back.
    bool noticed = false;
    for (size_t k = 1; k < cells.size(); ++k) noticed = noticed || routes_.safety(cells[k]) < std::min(roomWanted, hereSafety);
    if (noticed || !shotFree(cells, prey->node) || !routes_.exitSafe(c)) continue;
    engine::Vec2 at;
    if (!taps_.tappable(c, &at)) continue;
    const Cell goal = straightFirst(here, c, allowed, prey && fleesAlongLines(*prey) ? prey->velocity : PointF());
    taps_.why = "chase";
    if (!sameCell(goal, c)) return taps_.tapOrKeep(goal);
    const bool moving = sight_.fox.pos.distance(taps_.foxAtTap) > 1 || sight_.now - taps_.lastTapTime < 0.15f;
    if (taps_.hasTap && sameCell(c, taps_.lastTap) && moving && sight_.now - taps_.lastTapTime < kRetapSeconds) return true;
    return taps_.tapCell(c);
  }
  return false;
}

// On the prey's cell without touching it: a step through where it stands.
bool AutoPlayer::closeIn(const Seen& prey) {
  const engine::Vec2 d = prey.pos - sight_.fox.pos;
  if (length(d) < 0.45f * sight_.cell || sight_.now - taps_.lastTapTime < 0.3f) return false;
  const Cell here = routes_.cellOf(sight_.fox.pos);
  const bool alongRow = std::abs(d.x) >= std::abs(d.y);
  const Cell next{here.column + (alongRow ? (d.x > 0 ? 1 : -1) : 0), here.row + (alongRow ? 0 : (d.y > 0 ? 1 : -1))};
  engine::Vec2 at;
  if (!GameBg::isInside(next.column, next.row) || !routes_.open(next) || routes_.isTrap(next) || routes_.isHole(next) ||
      !taps_.tappable(next, &at)) {
    return false;
  }
  taps_.why = "close in";
  return taps_.tapCell(next);
}

// Still running to the last cell tapped for this prey, and the way on from
// there is hardly longer than the best one now: keep going, rather than
// turning back and forth as the prey shifts.
bool AutoPlayer::keepRunning(const Cell& here, const std::vector<Cell>& best) const {
  if (!taps_.hasTap || sameCell(here, taps_.lastTap) || sight_.now - taps_.lastTapTime > 2.0f) return false;
  if (sight_.fox.pos.distance(taps_.foxAtTap) < 1 && sight_.now - taps_.lastTapTime > 0.15f) return false;  // stopped
  const std::vector<Cell> on = routes_.route(taps_.lastTap, best.back());
  const std::vector<Cell> to = routes_.tapPath(here, taps_.lastTap);
  if (on.empty() || to.empty() || !routes_.bulletSafe(to)) return false;
  for (const Cell& x : to) {
    if (routes_.safety(x) < kCatchSafety && !sameCell(x, here)) return false;
  }
  return to.size() + on.size() - 2 <= best.size() - 1 + kKeepDetour;
}

// The game runs an L along the row first; when the column is the longer way,
// run that leg straight first, so that a prey that keeps stepping aside does
// not keep the fox on the row. A prey running along a row (or a column) is
// met on its own line: get onto it first, then run it down from behind.
AutoPlayer::Cell AutoPlayer::straightFirst(const Cell& here, const Cell& to, float allowed, PointF preyVelocity) const {
  const int dc = std::abs(to.column - here.column), dr = std::abs(to.row - here.row);
  if (dc == 0 || dr == 0) return to;
  const std::vector<Cell> corners = sight_.map->getPathValid(GameSprite::kFox, &here, &to);
  if (corners.size() != 3) return to;
  const bool rowFirst = corners[1].row == here.row;
  const float vx = std::abs(preyVelocity.x), vy = std::abs(preyVelocity.y);
  const bool running = std::max(vx, vy) > 0.5f * sight_.cell;
  const bool wantRowFirst = running ? vy > vx : dc >= dr;
  if (rowFirst == wantRowFirst) return to;
  const Cell corner = rowFirst ? Cell{here.column, to.row} : Cell{to.column, here.row};
  const std::vector<Cell> cells = routes_.tapPath(here, corner);
  if (cells.empty() || routes_.pathDanger(cells) > allowed || !routes_.bulletSafe(cells)) return to;
  for (const Cell& x : cells) {
    if (routes_.isTrap(x) || (routes_.isHole(x) && sameCell(x, corner))) return to;
  }
  engine::Vec2 at;
  return taps_.tappable(corner, &at) ? corner : to;
}

// Nothing wanted in view: towards where one was last seen, else where an
// edge arrow points, else towards the nearest part of the map the window
// has not shown yet.
bool AutoPlayer::explore() {
  if (!sight_.map) return false;
  PointF goal;
  float best = 1e9f;
  for (const auto& [node, seen] : sight_.lastSeen) {
    const float d = sight_.fox.pos.distance(seen.second);
    if (d < best) {
      best = d;
      goal = seen.second;
    }
  }
  GameControl* control = layer_->controller();
  for (int t = 1; best >= 1e9f && control && t < KindTable::kMaxKinds; ++t) {
    const engine::Node* arrow = layer_->edgeArrow(t);
    if (!arrow || !arrow->visible() || sight_.remaining[t] <= 0) continue;
    // Past the arrow, two cells on from where it sits.
    const engine::Vec2 origin = control->toWorld({0, 0});
    const engine::Size window = engine::Director::get().windowSize();
    const engine::Vec2 at = arrow->position();
    const engine::Vec2 mid{window.width * 0.5f, window.height * 0.5f};
    const engine::Vec2 dir = at - mid;
    const float len = length(dir);
    if (len <= 0) continue;
    const engine::Vec2 past = at + dir * (2 * sight_.cell / len);
    goal = PointF(past.x - origin.x, past.y - origin.y);
    best = 0;
  }
  if (best >= 1e9f) {
    const int cols = GameBg::Columns(), rows = GameBg::Rows();
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < cols; ++c) {
        const Cell cell{c, r};
        if (sight_.viewed.empty() || sight_.viewed[static_cast<size_t>(c + r * cols)] || !routes_.open(cell)) continue;
        const PointF centre = GameBg::getCenterCell(&cell);
        const float d = sight_.fox.pos.distance(centre);
        if (d < best) {
          best = d;
          goal = centre;
        }
      }
    }
    if (best >= 1e9f) {
      sight_.viewed.assign(sight_.viewed.size(), false);  // all seen once: look again
      return false;
    }
  }
  return goToward(goal);
}

// One run that brings the fox nearer the point: the farthest safe cell on the
// route there, else any cell one run away nearer to it.
bool AutoPlayer::goToward(PointF goal) {
  const Cell here = routes_.cellOf(sight_.fox.pos);
  Cell to = routes_.cellOf(goal);
  to.column = std::clamp(to.column, 0, GameBg::Columns() - 1);
  to.row = std::clamp(to.row, 0, GameBg::Rows() - 1);
  const float hereSafety = routes_.safety(here);
  auto fine = [&](const Cell& c) {
    const std::vector<Cell> cells = routes_.tapPath(here, c);
    if (cells.empty()) return false;
    for (const Cell& x : cells) {
      if (routes_.isTrap(x) && !sameCell(x, here)) return false;
      // Not where flight would turn the fox straight back.
      if (!sameCell(x, here) && routes_.safety(x) < std::min(kCatchSafety, hereSafety)) return false;
    }
    engine::Vec2 at;
    return routes_.exitSafe(c) && routes_.pathDanger(cells) <= 0.5f && routes_.bulletSafe(cells) && taps_.tappable(c, &at);
  };
  const std::vector<Cell> r = routes_.route(here, to);
  for (size_t i = r.size(); i-- > 1;) {
    Cell link;
    if (routes_.isHole(r[i], &link) && i + 1 < r.size() && !sameCell(link, r[i + 1])) continue;
    taps_.why = "explore";
    if (fine(r[i])) return taps_.tapOrKeep(r[i]);
  }
  const float now = sight_.fox.pos.distance(goal);
  Cell pick = here;
  float pickDistance = now - sight_.cell * 0.5f;
  const int cols = GameBg::Columns(), rows = GameBg::Rows();
  for (int c = 0; c < cols; ++c) {
    for (int rr = 0; rr < rows; ++rr) {
      const Cell cell{c, rr};
      if ((c != here.column && rr != here.row) || sameCell(cell, here) || !routes_.open(cell)) continue;
      const float d = GameBg::getCenterCell(&cell).distance(goal);
      if (d < pickDistance && fine(cell)) {
        pickDistance = d;
        pick = cell;
      }
    }
  }
  if (sameCell(pick, here)) return false;
  taps_.why = "explore";
  return taps_.tapOrKeep(pick);
}
