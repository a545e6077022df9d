// The decisions, a few times a second: dodge a bullet, buy an item, flee
// what beats the fox, else chase (AutoPlayerChase.cpp).
#include "autoplay/AutoPlayer.h"
#include "autoplay/AutoPlayerTuning.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/GameBg.h"
#include "game/TargetView.h"
#include "gamescreen/GameLayer.h"

using namespace autoplay;

AutoPlayer::AutoPlayer(GameLayer* layer) : layer_(layer), sight_(layer), taps_(layer, sight_) {}

std::vector<AutoPlayer::Seen> AutoPlayer::seenActors() const {
  std::vector<Seen> seen;
  for (const Seen& s : sight_.actors) {
    if (!s.recalled) seen.push_back(s);
  }
  return seen;
}

void AutoPlayer::trace(bool on) {
  trace_ = on;
  sight_.trace = on;
  taps_.trace(on);
}

void AutoPlayer::person(bool on, long seed) {
  sight_.person = on;
  taps_.person(seed);
}

bool AutoPlayer::think(float now) {
  const Seen lastFox = sight_.fox;
  const std::vector<Seen> lastActors = sight_.actors, lastBullets = sight_.bullets;
  const bool hadFox = sight_.haveFox;
  sight_.look(now);
  if (!sight_.haveFox || !sight_.map) {
    if (trace_ && hadFox) {
      std::fprintf(stderr, "fox gone at %.1f; it was at %.0f,%.0f\n", sight_.now, lastFox.pos.x, lastFox.pos.y);
      for (const Seen& s : lastActors) {
        if (s.pos.distance(lastFox.pos) < 3 * sight_.cell)
          std::fprintf(stderr, "  kind %d at %.0f,%.0f power %.0f\n", s.type, s.pos.x, s.pos.y, s.power);
      }
      for (const Seen& b : lastBullets) {
        std::fprintf(stderr, "  bullet at %.0f,%.0f v %.0f,%.0f\n", b.pos.x, b.pos.y, b.velocity.x, b.velocity.y);
      }
    }
    return false;
  }
  if (trace_) {
    int left = 0;
    for (int kindLeft : sight_.remaining) left += kindLeft;
    if (left != lastLeft_) std::fprintf(stderr, "%6.1f quota left %d\n", sight_.now, left);
    lastLeft_ = left;
  }
  for (const Seen& s : sight_.actors) {
    if (sight_.isThreat(s)) nearest_ = std::min(nearest_, sight_.fox.pos.distance(s.pos) / sight_.cell);
  }
  for (const Seen& b : sight_.bullets) nearest_ = std::min(nearest_, sight_.fox.pos.distance(b.pos) / sight_.cell);
  if (sight_.dtLook <= 0) return true;  // speeds need a second look

  if (dodgeBullets()) return true;
  useItems();
  // On the way into a hole: let the run end there and the hole take the fox.
  if (taps_.hasTap && routes_.isHole(taps_.lastTap) && sight_.now - taps_.lastTapTime < 2.0f &&
      sight_.fox.pos.distance(GameBg::getCenterCell(&taps_.lastTap)) < 0.9f * sight_.cell &&
      routes_.safety(routes_.cellOf(sight_.fox.pos)) > 0) {
    return true;
  }
  if (sight_.survival) {
    flee(true);
    return true;
  }
  if (flee(false)) return true;
  if (!chase() && sight_.person && !explore() && trace_ && sight_.now - taps_.lastTapTime > 3) {
    std::fprintf(stderr, "%6.1f nothing to do: %zu in sight, %zu remembered\n", sight_.now, sight_.actors.size(),
                 sight_.lastSeen.size());
    taps_.lastTapTime = sight_.now;
  }
  return true;
}


bool AutoPlayer::dodgeBullets() {
  const float foxSpeed = std::max(1.0f, length(sight_.fox.velocity) > 1 ? length(sight_.fox.velocity) : 3 * sight_.cell);
  auto hitRisk = [this](PointF p, float delay) {
    // The nearest any bullet passes to p, in cells, over the coming moment.
    float nearest = 1e9f;
    for (const Seen& b : sight_.bullets) {
      const float v2 = b.velocity.x * b.velocity.x + b.velocity.y * b.velocity.y;
      if (v2 < 1) continue;
      const engine::Vec2 r = p - b.pos;
      float t = (r.x * b.velocity.x + r.y * b.velocity.y) / v2;
      if (t < 0) continue;
      if (t > kBulletHorizon + delay) continue;
      const engine::Vec2 miss = r - b.velocity * t;
      nearest = std::min(nearest, length(miss) / sight_.cell);
    }
    return nearest;
  };
  if (hitRisk(sight_.fox.pos, 0) >= kDodgeDistance) {
    // Where the fox is heading may be in a line of fire too.
    if (!taps_.hasTap || hitRisk(GameBg::getCenterCell(&taps_.lastTap), 0.5f) >= kDodgeDistance) return false;
  }
  const Cell here = routes_.cellOf(sight_.fox.pos);
  Cell best = here;
  float bestScore = -1e9f;
  for (int dc = -2; dc <= 2; ++dc) {
    for (int dr = -2; dr <= 2; ++dr) {
      if ((dc != 0 && dr != 0) || (dc == 0 && dr == 0)) continue;
      const Cell c{here.column + dc, here.row + dr};
      if (!GameBg::isInside(c.column, c.row) || !routes_.open(c) || routes_.isTrap(c)) continue;
      const std::vector<Cell> cells = routes_.tapPath(here, c);
      if (cells.empty()) continue;
      bool trap = false;
      for (const Cell& x : cells) trap = trap || routes_.isTrap(x);
      engine::Vec2 at;
      if (trap || !taps_.tappable(c, &at)) continue;
      // Not through the line of fire on the way.
      if (!routes_.bulletSafe(std::vector<Cell>(cells.begin() + 1, cells.end()))) continue;
      const PointF centre = GameBg::getCenterCell(&c);
      const float delay = sight_.fox.pos.distance(centre) / foxSpeed;
      // Across the shot's line rather than along it, and on the way the fox
      // already runs rather than back (turning round costs the most time).
      const engine::Vec2 step = centre - sight_.fox.pos;
      const float stepLength = std::max(1.0f, length(step));
      float along = 0;
      for (const Seen& b : sight_.bullets) {
        const float v = length(b.velocity);
        if (v > 1) along = std::max(along, std::abs(step.x * b.velocity.x + step.y * b.velocity.y) / (stepLength * v));
      }
      const float foxV = length(sight_.fox.velocity);
      const float onward = foxV > 1 ? (step.x * sight_.fox.velocity.x + step.y * sight_.fox.velocity.y) / (stepLength * foxV) : 0;
      const float score = std::min(hitRisk(centre, delay), 3.0f) - routes_.cellDanger(c) - 0.2f * delay - 0.5f * along +
                          0.3f * onward;
      if (score > bestScore) {
        bestScore = score;
        best = c;
      }
    }
  }
  if (sameCell(best, here)) return false;
  if (taps_.hasTap && sameCell(best, taps_.lastTap) && sight_.now - taps_.lastTapTime < 0.5f) return true;
  taps_.why = "dodge";
  return taps_.tapCell(best);
}

bool AutoPlayer::flee(bool survival) {
  const Cell here = routes_.cellOf(sight_.fox.pos);
  const float now = routes_.safety(here);
  const float wantRoom = survival ? kSurvivalSafety : sight_.now < daringUntil_ ? kStuckRoom : kCatchSafety;
  // Running on toward a cell that is still safe is fine.
  if (taps_.hasTap && !sameCell(here, taps_.lastTap) && routes_.safety(taps_.lastTap) >= wantRoom && survival) return true;
  if (now >= wantRoom) return false;
  Cell best = here;
  float bestScore = now + 0.3f;
  // The way already fled on is kept unless another is clearly better, so
  // that two ways never take turns.
  const bool fleeing = taps_.hasTap && std::string(taps_.why) == "flee" && !sameCell(here, taps_.lastTap);
  float keptScore = -1e9f;
  const int cols = GameBg::Columns(), rows = GameBg::Rows();
  for (int c = 0; c < cols; ++c) {
    for (int r = 0; r < rows; ++r) {
      const Cell cell{c, r};
      if ((c != here.column && r != here.row && std::abs(c - here.column) + std::abs(r - here.row) > 10) ||
          !routes_.open(cell) || routes_.isTrap(cell) || sameCell(cell, here)) {
        continue;
      }
      Cell link;
      if (routes_.isHole(cell, &link)) continue;
      const std::vector<Cell> cells = routes_.tapPath(here, cell);
      if (cells.empty()) continue;
      bool bad = false;
      for (const Cell& x : cells) {
        if (routes_.isTrap(x)) bad = true;
        // Never run past what beats the fox.
        const PointF p = GameBg::getCenterCell(&x);
        for (const Seen& s : sight_.actors) {
          if (sight_.isThreat(s) && !GameRules::kinds().isHunter(s.type) && p.distance(s.pos) < 1.3f * sight_.cell) bad = true;
        }
      }
      engine::Vec2 at;
      if (bad || !routes_.bulletSafe(cells) || !taps_.tappable(cell, &at)) continue;
      const float score = routes_.safety(cell) - 0.05f * static_cast<float>(cells.size());
      if (fleeing && sameCell(cell, taps_.lastTap)) keptScore = score;
      if (score > bestScore) {
        bestScore = score;
        best = cell;
      }
    }
  }
  if (keptScore > bestScore - kFleeKeep && keptScore > now) best = taps_.lastTap;
  if (sameCell(best, here)) return !survival && now < 0;
  if (taps_.hasTap && sameCell(best, taps_.lastTap) && sight_.now - taps_.lastTapTime < kRetapSeconds &&
      sight_.fox.pos.distance(taps_.foxAtTap) > 1) {
    return true;
  }
  taps_.why = "flee";
  return taps_.tapCell(best);
}

void AutoPlayer::useItems() {
  if (sight_.now - taps_.lastItemTime < 2.0f || sight_.survival) return;
  // More time, when a clock is about to run out with quotas left.
  const bool totalShort =
      sight_.totalLimit > 0 && sight_.totalLeft > 0 && sight_.totalLeft < std::min(8.0f, 0.2f * sight_.totalLimit);
  const bool itemShort = sight_.itemLimit > 0 && sight_.itemLeft > 0 && sight_.itemLeft < std::min(4.0f, 0.2f * sight_.itemLimit);
  // Bought again and again, time would only put off the end.
  const long timesBought = std::count(taps_.items.begin(), taps_.items.end(), "time");
  if ((totalShort || itemShort) && sight_.coins >= GameLayer::kTimeExpandPrice && timesBought < kMaxTimeItems) {
    taps_.tapButton(GameLayer::kTimeExpandTag);
    return;
  }
  // Speed, once, when the chase falls behind the clock and coins allow it
  // while keeping enough for more time.
  if (sight_.totalLimit <= 0 || std::find(taps_.items.begin(), taps_.items.end(), "fast") != taps_.items.end()) return;
  int left = 0, all = 0;
  for (int t = 1; t < KindTable::kMaxKinds; ++t) {
    left += sight_.remaining[t];
    if (TargetView* v = layer_->targetView(t)) all += v->targetVal();
  }
  if (all <= 0) return;
  const float used = 1 - sight_.totalLeft / sight_.totalLimit;
  const float done = 1 - static_cast<float>(left) / static_cast<float>(all);
  if (used > done + 0.35f && sight_.coins >= GameLayer::kFastPrice + GameLayer::kTimeExpandPrice) {
    taps_.tapButton(GameLayer::kFastTag);
  }
}
