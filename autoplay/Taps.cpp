// Acting as a player acts: taps on map cells and item buttons at window
// positions, through the director's touch input.
#include "autoplay/Taps.h"
#include "autoplay/AutoPlayerTuning.h"

#include <cstdio>

#include "engine/core/Director.h"
#include "game/GameBg.h"
#include "game/GameControl.h"
#include "gamescreen/GameLayer.h"
#include "ui/Button.h"

namespace autoplay {

// Works in window coordinates: the cell's map centre is added to where map point 0,0 now stands,
// and the first candidate inside the window and off the covered areas wins. tapCell relies on this
// check before it touches anything. False means no controller, a cell outside the map or no clear
// point, and then `at` is left as it was.
bool Taps::tappable(const Cell& c, engine::Vec2* at) const {
  GameControl* control = layer_->controller();
  if (!control || !GameBg::isInside(c.column, c.row)) return false;
  const engine::Vec2 origin = control->toWorld({0, 0});
  const PointF centre = GameBg::getCenterCell(&c);
  const engine::Size window = engine::Director::get().windowSize();
  std::vector<engine::Rect> covered;
  for (Button* b : {layer_->pauseButton(), layer_->fastButton(), layer_->hiddenButton(), layer_->timeExpandButton()}) {
    if (b && b->visible()) covered.push_back(worldBox(b));
  }
  // A person aims at the middle of what it can see.
  if (sight_.person) covered = layer_->coveredAreas();
  // A person's tap may land a third of a cell off: all of that clear.
  const float miss = sight_.person ? sight_.cell / 3.0f : 0.0f;
  // The centre is tried first, then points 0.3 of a cell away, still inside the cell: with a cell
  // of 80, 24 to either side. A person gets the centre alone.
  const float offsets[] = {0, -0.3f, 0.3f};
  const size_t tries = sight_.person ? 1 : 3;
  for (size_t ix = 0; ix < tries; ++ix) {
    for (size_t iy = 0; iy < tries; ++iy) {
      const float ox = offsets[ix], oy = offsets[iy];
      const engine::Vec2 p{origin.x + centre.x + ox * sight_.cell, origin.y + centre.y + oy * sight_.cell};
      if (p.x < 2 || p.y < 2 || p.x > window.width - 2 || p.y > window.height - 2) continue;
      bool hit = p.x < miss || p.y < miss || p.x > window.width - miss || p.y > window.height - miss;
      for (const engine::Rect& r : covered) {
        // Growing each area by the largest miss keeps tapCell's random shift off it: with a cell
        // of 80, about 26.7 on every side.
        const engine::Rect grown{r.minX() - miss, r.minY() - miss, r.size.width + 2 * miss, r.size.height + 2 * miss};
        hit = hit || grown.contains(p);
      }
      if (hit) continue;
      *at = p;
      return true;
    }
  }
  return false;
}

bool Taps::tapCell(const Cell& c) {
  engine::Vec2 at;
  if (!tappable(c, &at)) return false;
  if (sight_.person) {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const float angle = 6.2831853f * unit(aim_);
    // This reach must not exceed the miss tappable allows for, or a shifted tap could land on a
    // button or outside the window.
    const float r = sight_.cell / 3.0f * unit(aim_);
    at = at + engine::Vec2{r * std::cos(angle), r * std::sin(angle)};
  }
  engine::Director::get().touchBegan(at);
  engine::Director::get().touchEnded(at);
  if (trace_) {
    const Cell f = GameBg::getMatrix(&sight_.fox.pos);
    GameControl* control = layer_->controller();
    const engine::Vec2 o = control->toWorld({0, 0});
    const PointF mp(at.x - o.x, at.y - o.y);
    const Cell hit = control->getMatrix(&mp);
    std::fprintf(stderr, "%6.1f fox %d,%d -> tap %d,%d at %.0f,%.0f (%d,%d)  clocks %.1f %.1f  %s%s\n", sight_.now, f.column,
                 f.row, c.column, c.row, at.x, at.y, hit.column, hit.row, sight_.totalLeft, sight_.itemLeft, why, sight_.fox.hidden ? " (hidden)" : "");
  }
  // Only a tap that was sent gets recorded, with the cell aimed at rather than the one hit, since
  // tapOrKeep compares aims.
  hasTap = true;
  lastTap = c;
  lastTapTime = sight_.now;
  foxAtTap = sight_.fox.pos;
  ++count;
  return true;
}

// Leaves the last cell tap as it was, so tapOrKeep carries on across an item. An unknown tag or an
// invisible button returns false with nothing sent.
bool Taps::tapButton(int tag) {
  Button* b = tag == GameLayer::kFastTag       ? layer_->fastButton()
              : tag == GameLayer::kHiddenTag   ? layer_->hiddenButton()
              : tag == GameLayer::kTimeExpandTag ? layer_->timeExpandButton()
                                                 : nullptr;
  if (!b || !b->visible()) return false;
  const engine::Rect r = worldBox(b);
  const engine::Vec2 at{r.midX(), r.midY()};
  engine::Director::get().touchBegan(at);
  engine::Director::get().touchEnded(at);
  lastItemTime = sight_.now;
  items.push_back(tag == GameLayer::kFastTag ? "fast" : tag == GameLayer::kHiddenTag ? "hidden" : "time");
  return true;
}

bool Taps::tapOrKeep(const Cell& c) {
  // Measured from where the fox stood at the last tap, not from the previous look; the first 0.15
  // seconds count as moving so that it has time to set off.
  const bool moving = sight_.fox.pos.distance(foxAtTap) > 1 || sight_.now - lastTapTime < 0.15f;
  // True here means the earlier tap still stands: no touch is sent and count stays. A different
  // cell is tapped at once.
  if (hasTap && sameCell(c, lastTap) && moving && sight_.now - lastTapTime < kRetapSeconds) return true;
  return tapCell(c);
}

}  // namespace autoplay
