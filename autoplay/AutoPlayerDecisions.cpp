// Each decision: dodge a bullet, buy an item, flee what beats the fox, or
// leave the chase to its own file.
#include "autoplay/AutoPlayer.h"
#include "autoplay/AutoPlayerTuning.h"

#include <cstdio>
#include <cstdlib>

#include "game/GameBg.h"
#include "game/TargetView.h"
#include "gamescreen/GameLayer.h"

using namespace autoplay;

bool AutoPlayer::think(float now) {
  now_ = now;
  const Seen lastFox = fox_;
  const std::vector<Seen> lastActors = actors_, lastBullets = bullets_;
  const bool hadFox = haveFox_;
  look();
  if (!haveFox_ || !map_) {
    if (trace_ && hadFox) {
      std::fprintf(stderr, "fox gone at %.1f; it was at %.0f,%.0f\n", now_, lastFox.pos.x, lastFox.pos.y);
      for (const Seen& s : lastActors) {
        if (s.pos.distance(lastFox.pos) < 3 * cell_)
          std::fprintf(stderr, "  kind %d at %.0f,%.0f power %.0f\n", s.type, s.pos.x, s.pos.y, s.power);
      }
      for (const Seen& b : lastBullets) std::fprintf(stderr, "  bullet at %.0f,%.0f v %.0f,%.0f\n", b.pos.x, b.pos.y, b.velocity.x, b.velocity.y);
    }
    return false;
  }
  if (trace_) {
    int left = 0;
    for (int t = 1; t < 6; ++t) left += remaining_[t];
    if (left != lastLeft_) std::fprintf(stderr, "%6.1f quota left %d\n", now_, left);
    lastLeft_ = left;
  }
  for (const Seen& s : actors_) {
    if (isThreat(s)) nearest_ = std::min(nearest_, fox_.pos.distance(s.pos) / cell_);
  }
  for (const Seen& b : bullets_) nearest_ = std::min(nearest_, fox_.pos.distance(b.pos) / cell_);
  if (dtLook_ <= 0) return true;  // speeds need a second look

  if (dodgeBullets()) return true;
  useItems();
  // On the way into a hole: let the run end there and the hole take the fox.
  if (hasTap_ && isHole(lastTap_) && now_ - lastTapTime_ < 2.0f &&
      fox_.pos.distance(GameBg::getCenterCell(&lastTap_)) < 0.9f * cell_ && safety(cellOf(fox_.pos)) > 0) {
    return true;
  }
  if (survival_) {
    flee(true);
    return true;
  }
  if (flee(false)) return true;
  if (!chase() && person_ && !explore() && trace_ && now_ - lastTapTime_ > 3) {
    std::fprintf(stderr, "%6.1f nothing to do: %zu in sight, %zu remembered\n", now_, actors_.size(), lastSeen_.size());
    lastTapTime_ = now_;
  }
  return true;
}

// Room the fox has at a cell before anything that beats it notices it, in
// cells; a predator that cannot reach the cell with one turn drops its chase.
float AutoPlayer::safety(const Cell& c) const {
  const PointF centre = GameBg::getCenterCell(&c);
  float room = 10;
  const bool covered = cover(c);
  for (const Seen& s : actors_) {
    if (!isThreat(s)) continue;
    const PointF ahead = s.pos + s.velocity * 0.4f;
    const float d = centre.distance(ahead) / cell_;
    const float sense = (covered ? s.nose : s.eye) / cell_;
    float r = d - sense;
    if (s.type != GameSprite::kHunter) {
      const Cell from = cellOf(s.pos);
      if (map_->getPathValid(s.type, &from, &c).size() < 2 && d > 1.2f) r += 1.5f;
      r = std::min(r, d - 1.0f);  // never close
    }
    room = std::min(room, r);
  }
  return room;
}

bool AutoPlayer::dodgeBullets() {
  const float foxSpeed = std::max(1.0f, length(fox_.velocity) > 1 ? length(fox_.velocity) : 3 * cell_);
  auto hitRisk = [this](PointF p, float delay) {
    // The nearest any bullet passes to p, in cells, over the coming moment.
    float nearest = 1e9f;
    for (const Seen& b : bullets_) {
      const float v2 = b.velocity.x * b.velocity.x + b.velocity.y * b.velocity.y;
      if (v2 < 1) continue;
      const engine::Vec2 r = p - b.pos;
      float t = (r.x * b.velocity.x + r.y * b.velocity.y) / v2;
      if (t < 0) continue;
      if (t > kBulletHorizon + delay) continue;
      const engine::Vec2 miss = r - b.velocity * t;
      nearest = std::min(nearest, length(miss) / cell_);
    }
    return nearest;
  };
  if (hitRisk(fox_.pos, 0) >= kDodgeDistance) {
    // Where the fox is heading may be in a line of fire too.
    if (!hasTap_ || hitRisk(GameBg::getCenterCell(&lastTap_), 0.5f) >= kDodgeDistance) return false;
  }
  const Cell here = cellOf(fox_.pos);
  Cell best = here;
  float bestScore = -1e9f;
  for (int dc = -2; dc <= 2; ++dc) {
    for (int dr = -2; dr <= 2; ++dr) {
      if ((dc != 0 && dr != 0) || (dc == 0 && dr == 0)) continue;
      const Cell c{here.column + dc, here.row + dr};
      if (!GameBg::isInside(c.column, c.row) || !open(c) || isTrap(c)) continue;
      const std::vector<Cell> cells = tapPath(here, c);
      if (cells.empty()) continue;
      bool trap = false;
      for (const Cell& x : cells) trap = trap || isTrap(x);
      engine::Vec2 at;
      if (trap || !tappable(c, &at)) continue;
      // Not through the line of fire on the way.
      if (!bulletSafe(std::vector<Cell>(cells.begin() + 1, cells.end()))) continue;
      const PointF centre = GameBg::getCenterCell(&c);
      const float delay = fox_.pos.distance(centre) / foxSpeed;
      const float score = std::min(hitRisk(centre, delay), 3.0f) - cellDanger(c) - 0.2f * delay;
      if (score > bestScore) {
        bestScore = score;
        best = c;
      }
    }
  }
  if (sameCell(best, here)) return false;
  if (hasTap_ && sameCell(best, lastTap_) && now_ - lastTapTime_ < 0.5f) return true;
  return tapCell(best);
}

bool AutoPlayer::flee(bool survival) {
  const Cell here = cellOf(fox_.pos);
  const float now = safety(here);
  const float wantRoom = survival ? kSurvivalSafety : kCatchSafety;
  // Running on toward a cell that is still safe is fine.
  if (hasTap_ && !sameCell(here, lastTap_) && safety(lastTap_) >= wantRoom && survival) return true;
  if (now >= wantRoom) return false;
  Cell best = here;
  float bestScore = now + 0.3f;
  const int cols = GameBg::Columns(), rows = GameBg::Rows();
  for (int c = 0; c < cols; ++c) {
    for (int r = 0; r < rows; ++r) {
      const Cell cell{c, r};
      if ((c != here.column && r != here.row && std::abs(c - here.column) + std::abs(r - here.row) > 10) ||
          !open(cell) || isTrap(cell) || sameCell(cell, here)) {
        continue;
      }
      Cell link;
      if (isHole(cell, &link)) continue;
      const std::vector<Cell> cells = tapPath(here, cell);
      if (cells.empty()) continue;
      bool bad = false;
      for (const Cell& x : cells) {
        if (isTrap(x)) bad = true;
        // Never run past what beats the fox.
        const PointF p = GameBg::getCenterCell(&x);
        for (const Seen& s : actors_) {
          if (isThreat(s) && s.type != GameSprite::kHunter && p.distance(s.pos) < 1.3f * cell_) bad = true;
        }
      }
      engine::Vec2 at;
      if (bad || !bulletSafe(cells) || !tappable(cell, &at)) continue;
      const float score = safety(cell) - 0.05f * static_cast<float>(cells.size());
      if (score > bestScore) {
        bestScore = score;
        best = cell;
      }
    }
  }
  if (sameCell(best, here)) return !survival && now < 0;
  if (hasTap_ && sameCell(best, lastTap_) && now_ - lastTapTime_ < kRetapSeconds &&
      fox_.pos.distance(foxAtTap_) > 1) {
    return true;
  }
  return tapCell(best);
}

void AutoPlayer::useItems() {
  if (now_ - lastItemTime_ < 2.0f || survival_) return;
  // More time, when a clock is about to run out with quotas left.
  const bool totalShort = totalLimit_ > 0 && totalLeft_ > 0 && totalLeft_ < std::min(8.0f, 0.2f * totalLimit_);
  const bool itemShort = itemLimit_ > 0 && itemLeft_ > 0 && itemLeft_ < std::min(4.0f, 0.2f * itemLimit_);
  // Bought again and again, time would only put off the end.
  const long timesBought = std::count(items_.begin(), items_.end(), "time");
  if ((totalShort || itemShort) && coins_ >= GameLayer::kTimeExpandPrice && timesBought < kMaxTimeItems) {
    tapButton(GameLayer::kTimeExpandTag);
    return;
  }
  // Speed, once, when the chase falls behind the clock and coins allow it
  // while keeping enough for more time.
  if (totalLimit_ <= 0 || std::find(items_.begin(), items_.end(), "fast") != items_.end()) return;
  int left = 0, all = 0;
  for (int t = 1; t < 6; ++t) {
    left += remaining_[t];
    if (TargetView* v = layer_->targetView(t)) all += v->targetVal();
  }
  if (all <= 0) return;
  const float used = 1 - totalLeft_ / totalLimit_;
  const float done = 1 - static_cast<float>(left) / static_cast<float>(all);
  if (used > done + 0.35f && coins_ >= GameLayer::kFastPrice + GameLayer::kTimeExpandPrice) {
    tapButton(GameLayer::kFastTag);
  }
}
