// What a person makes of what it sees: each kind judged by what the quotas
// ask for, the hunters' shots and their beat, and where it last saw what it
// wants or what could beat the fox.
#include "autoplay/Sight.h"
#include "autoplay/AutoPlayerTuning.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "game/GameBg.h"
#include "game/GameControl.h"
#include "gamescreen/GameLayer.h"

namespace autoplay {

// Inside the window and clear of the HUD band and the buttons: whatever
// stood there out of cover would show.
bool Sight::inView(PointF mapPos) const {
  GameControl* control = layer_->controller();
  if (!control) return false;
  const engine::Vec2 at = control->toWorld(mapPos);
  const engine::Size window = engine::Director::get().windowSize();
  if (at.x < 0 || at.y < 0 || at.x > window.width || at.y > window.height) return false;
  for (const engine::Rect& r : layer_->coveredAreas()) {
    if (r.contains(at)) return false;
  }
  return true;
}

// The hunters seen now are noted; one seen lately and out of view now is
// taken to stand where it stood, until that spot shows without it.
void Sight::recallHunters() {
  std::vector<const engine::Node*> inSight;
  for (const Seen& a : actors) {
    if (!GameRules::kinds().isHunter(a.type) && !isThreat(a)) continue;
    hunters[a.node] = {now, a};
    inSight.push_back(a.node);
  }
  for (auto it = hunters.begin(); it != hunters.end();) {
    const float at = it->second.first;
    Seen h = it->second.second;
    if (std::find(inSight.begin(), inSight.end(), it->first) != inSight.end()) {
      ++it;
      continue;
    }
    const Cell c = GameBg::getMatrix(&h.pos);
    const bool covered = map && (map->gridValue(GameSprite::kHunter, c.column, c.row) & 2);
    const bool wouldShow = inView(h.pos) && !covered && now - at > 1.0f;
    // One that went into cover is likely still in it.
    const float keep = GameRules::kinds().isHunter(h.type) ? kRecallSeconds : covered ? kRecallCoverSeconds : kRecallMovingSeconds;
    const bool noLongerAsked = GameRules::kinds().isHunter(h.type) && remaining[h.type] <= 0 && !isThreat(h);
    if (now - at > keep || wouldShow || noLongerAsked) {
      it = hunters.erase(it);
      continue;
    }
    h.recalled = true;
    h.velocity = PointF();
    judgeByKind(&h);
    h.shotIn = personShotIn(h);
    actors.push_back(h);
    ++it;
  }
}

// A person knows the kinds, not the numbers: what the quotas ask for can be
// caught, a predator they do not ask for beats the fox, and each kind sees
// and smells about as far as usual.
void Sight::judgeByKind(Seen* s) const {
  struct Usual {
    float eye, nose;
  };
  static constexpr Usual kUsual[] = {{100, 100}, {200, 100}, {250, 100}, {350, 150}, {300, 200}, {450, 120}};
  if (s->type < 0 || s->type > 5) return;
  s->eye = kUsual[s->type].eye * cell / 100.0f;
  s->nose = kUsual[s->type].nose * cell / 100.0f;
  const bool asked = s->type > 0 && remaining[s->type] > 0;
  const bool predator = GameRules::kinds().preys(s->type, GameRules::kFox);
  if (s->type == GameSprite::kFox) {
    s->power = 2;
  } else if (asked || !predator) {
    s->power = 1;
  } else {
    s->power = 99;
  }
}

// A shot seen leaving a hunter in view: when it fired, and how long since
// its last shot if that was one beat ago.
void Sight::heardShot(const engine::Node* bullet, PointF from) {
  const Seen* shooter = nullptr;
  float best = 1.2f * cell;
  for (const Seen& a : actors) {
    if (GameRules::kinds().isHunter(a.type) && a.pos.distance(from) < best) {
      best = a.pos.distance(from);
      shooter = &a;
    }
  }
  if (!shooter) {
    // Fired from cover: someone hides there, about a cell's half to one side.
    if (!inView(from)) return;
    Seen hidden;
    hidden.node = bullet;
    hidden.type = GameSprite::kHunter;
    hidden.pos = from;
    judgeByKind(&hidden);
    hunters[bullet] = {now, hidden};
    firedAt[bullet] = now;
    return;
  }
  auto last = firedAt.find(shooter->node);
  if (last != firedAt.end()) {
    const float gap = now - last->second;
    if (gap > 1.0f && gap < 3.0f) shotInterval = gap;
  }
  firedAt[shooter->node] = now;
}

// A person's guess at a hunter's next shot: one beat after its last, or at
// any moment when it has not fired lately.
float Sight::personShotIn(const Seen& hunter) const {
  auto last = firedAt.find(hunter.node);
  if (last == firedAt.end()) return 0;
  const float next = last->second + shotInterval - now;
  return next > 0 ? next : 0;
}

void Sight::remember() {
  GameControl* control = layer_->controller();
  if (!control || !map) return;
  const int cols = GameBg::Columns(), rows = GameBg::Rows();
  if (viewed.size() != static_cast<size_t>(cols * rows)) viewed.assign(static_cast<size_t>(cols * rows), false);
  const engine::Size window = engine::Director::get().windowSize();
  auto inWindow = [&](PointF p) {
    const engine::Vec2 at = control->toWorld(p);
    return at.x >= 0 && at.y >= 0 && at.x <= window.width && at.y <= window.height;
  };
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      const Cell cell{c, r};
      if (inWindow(GameBg::getCenterCell(&cell))) viewed[static_cast<size_t>(c + r * cols)] = true;
    }
  }
  // A spot in view with nothing there now is forgotten.
  for (auto it = lastSeen.begin(); it != lastSeen.end();) {
    const bool gone = remaining[it->second.first] <= 0 || inView(it->second.second);
    it = gone ? lastSeen.erase(it) : std::next(it);
  }
  for (const Seen& a : actors) {
    if (wanted(a)) lastSeen[a.node] = {a.type, a.pos};
  }
}

}  // namespace autoplay
