// What the player sees: the actors, bullets and HUD as they stand on the
// game screen, what it makes of each, and what a person remembers.
#include "autoplay/Sight.h"
#include "autoplay/AutoPlayerTuning.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/Director.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Sprite.h"
#include "game/GameBg.h"
#include "game/GameControl.h"
#include "game/HoleBg.h"
#include "game/LimitView.h"
#include "game/TargetView.h"
#include "game/TrapBg.h"
#include "gamescreen/GameLayer.h"
#include "anim/AEAnime.h"
#include "anim/SpriteAE.h"
#include "ui/LabelBmEx.h"

namespace autoplay {

namespace {

// Seconds until the animation ends as the actor counts its end (an idle
// goes on for three cycles at least); each cycle runs forward, and back too
// when the document says so.
float animationLeft(const quorvane::SpriteAE* a, bool idle) {
  const quorvane::AEAnime* doc = a ? a->anime() : nullptr;
  if (!doc || a->frameTime() <= 0) return 0;
  const int cycleFrames = doc->reduce() ? 2 * doc->countFrame() : doc->countFrame();
  const float cycle = static_cast<float>(cycleFrames) * a->frameTime();
  const float inCycle = static_cast<float>(cycleFrames - a->total()) * a->frameTime() - a->elapsed();
  const int needed = idle ? std::max(doc->countLoop(), 3) : doc->countLoop();
  const bool counted = doc->reduce() || doc->countLoop() != 0;
  const int more = counted ? std::max(0, needed - a->loopCount() - 1) : 0;
  return std::max(0.0f, inCycle) + static_cast<float>(more) * cycle;
}

// When a hunter fires next if it has prey then: at the end of its walk or
// run, of its idle after a shot, or of whatever it is doing.
float secondsToShot(GameSprite* h) {
  const int state = h->status();
  if (state == GameSprite::kStateWalk || state == GameSprite::kStateRun) {
    float left = 0;
    PointF at = h->position();
    for (const PointF& p : h->path()) {
      left += at.distance(p);
      at = p;
    }
    const float v = state == GameSprite::kStateRun ? h->velocityRun() : h->velocityWalk();
    return v > 0 ? left / v : 0;
  }
  float t = animationLeft(h->currentAnimation(), state == GameSprite::kStateIdle);
  if (state == GameSprite::kStateShot) t += animationLeft(h->animation(GameSprite::kStateIdle), true);
  return t;
}

}  // namespace

void Sight::look(float at) {
  now = at;
  GameControl* control = layer_->controller();
  const std::vector<Seen> before = actors;
  actors.clear();
  bullets.clear();
  const PointF foxBefore = fox.pos;
  const bool hadFox = haveFox;
  haveFox = false;
  map = nullptr;
  if (!control) return;
  engine::SpriteFrame* bulletFrame = engine::SpriteFrameCache::get().find("bullet.psd");
  const float dt = lastLook_ < 0 ? 0 : now - lastLook_;
  cell = static_cast<float>(GameBg::CellSize());
  PointF foxAt;
  for (engine::Node* child : control->children()) {
    auto* a = dynamic_cast<GameSprite*>(child);
    if (a && a->typeId() == GameSprite::kFox) foxAt = a->position();
  }
  std::map<const engine::Node*, PointF> seenNow;
  std::vector<std::pair<const engine::Node*, PointF>> fresh;  // bullets fired since the last look
  for (engine::Node* child : control->children()) {
    if (auto* seenMap = dynamic_cast<GameBg*>(child)) {
      map = seenMap;
      continue;
    }
    Seen s;
    s.node = child;
    s.pos = child->position();
    if (auto* actor = dynamic_cast<GameSprite*>(child)) {
      // Under a fight cloud nothing of it shows.
      if (!actor->available()) continue;
      s.type = actor->typeId();
      s.hidden = actor->hidden();
      if (person) {
        // Out of the window or hidden in cover, a person does not see it.
        if (s.type != GameSprite::kFox && (s.hidden || !onScreen(child, s.pos))) continue;
      } else {
        s.power = actor->power();
        s.eye = actor->eyeRadius();
        s.nose = actor->noseRadius();
        s.halfWidth = actor->halfWidth();
        s.halfHeight = actor->halfHeight();
        if (s.type == GameSprite::kHunter) {
          s.shotIn = secondsToShot(actor);
          s.aimsAtFox = actor->prey() && actor->prey()->typeId() == GameSprite::kFox;
        }
        if (s.type == GameSprite::kFox) foxSpeed = actor->velocityRun();
      }
    } else if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) {
      if (!bulletFrame || sprite->frame() != bulletFrame) continue;
      if (person && !onScreen(child, s.pos)) continue;
    } else {
      continue;
    }
    auto last = lastPos_.find(child);
    if (last != lastPos_.end() && dt > 0) s.velocity = (s.pos - last->second) * (1.0f / dt);
    seenNow[child] = s.pos;
    if (s.type == GameSprite::kFox) {
      fox = s;
      haveFox = true;
    } else if (s.type < 0) {
      if (last == lastPos_.end()) {
        // Just fired: it flies at whoever it was aimed at, most likely the
        // fox; the fast player knows the hunter's prey.
        const engine::Vec2 to = aimOf(control, s.pos, foxAt, hadFox ? foxBefore : foxAt) - s.pos;
        const float len = length(to);
        if (len > 0) s.velocity = to * (kBulletSpeed * cell / len);
        lastShot = now;
        fresh.push_back({child, s.pos});
        if (trace) {
          std::fprintf(stderr, "%6.1f shot seen at %.0f,%.0f\n", now, s.pos.x, s.pos.y);
          for (const Seen& h : before) {
            if (h.type == GameSprite::kHunter && h.pos.distance(s.pos) < 1.2f * cell)
              std::fprintf(stderr, "       foreseen at %.2f (aimed at the fox: %d)\n", h.shotIn + lastLook_, h.aimsAtFox);
          }
        }
      }
      bullets.push_back(s);
    } else {
      actors.push_back(s);
    }
  }
  lastPos_ = seenNow;
  dtLook = dt;
  lastLook_ = now;

  // The top bar: quotas, clocks, coins.
  survival = true;
  for (int t = 1; t < 6; ++t) {
    TargetView* view = layer_->targetView(t);
    remaining[t] = view ? view->value() : 0;
    if (view) survival = false;
  }
  LimitView* total = layer_->totalTimeView();
  LimitView* item = layer_->itemTimeView();
  totalLeft = total ? total->value() : 0;
  totalLimit = total ? total->limit() : 0;
  itemLeft = item ? item->value() : 0;
  itemLimit = item ? item->limit() : 0;
  coins = layer_->coinsLabel() ? std::atol(layer_->coinsLabel()->string().c_str()) : 0;

  if (person) {
    // What each kind is follows from the quotas, read only now.
    for (const auto& [bullet, p] : fresh) heardShot(bullet, p);
    for (Seen& a : actors) {
      judgeByKind(&a);
      if (a.type == GameSprite::kHunter) a.shotIn = personShotIn(a);
    }
    foxSpeed = 3 * cell;
    judgeByKind(&fox);
    remember();
    recallHunters();
  }

  // The map's special cells are drawn on it.
  traps.clear();
  holes.clear();
  if (map) {
    for (engine::Ref* r : *map->specialBg()) {
      if (auto* trap = dynamic_cast<TrapBg*>(r)) traps.push_back(*trap->cellAt());
      if (auto* hole = dynamic_cast<HoleBg*>(r)) holes.push_back({*hole->cellAt(), *hole->link()});
    }
  }
}


// Where a bullet just fired at `from` flies: at the prey of the hunter
// nearest it, for the fast player; a person takes it to fly at the fox.
PointF Sight::aimOf(GameControl* control, PointF from, PointF foxAt, PointF foxBefore) const {
  // Fired at some moment since the last look, at where the fox was then.
  if (person) return (foxBefore + foxAt) * 0.5f;
  const GameSprite* shooter = nullptr;
  float best = 1.2f * cell;
  for (engine::Node* child : control->children()) {
    auto* a = dynamic_cast<GameSprite*>(child);
    if (!a || a->typeId() != GameSprite::kHunter || from.distance(a->position()) > best) continue;
    best = from.distance(a->position());
    shooter = a;
  }
  return shooter && shooter->prey() ? shooter->prey()->position() : foxAt;
}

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
    if (a.type != GameSprite::kHunter && !isThreat(a)) continue;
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
    const float keep = h.type == GameSprite::kHunter ? kRecallSeconds : covered ? kRecallCoverSeconds : kRecallMovingSeconds;
    const bool noLongerAsked = h.type == GameSprite::kHunter && remaining[GameSprite::kHunter] <= 0 && !isThreat(h);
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

// Inside the window and clear of the HUD band and the buttons.
bool Sight::onScreen(const engine::Node* n, PointF mapPos) const {
  GameControl* control = layer_->controller();
  if (!control || !n->visible()) return false;
  const engine::Vec2 at = control->toWorld(mapPos);
  const engine::Size window = engine::Director::get().windowSize();
  if (at.x < 0 || at.y < 0 || at.x > window.width || at.y > window.height) return false;
  for (const engine::Rect& r : layer_->coveredAreas()) {
    if (r.contains(at)) return false;
  }
  return true;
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
  const bool predator = s->type == GameSprite::kWolf || s->type == GameSprite::kBear || s->type == GameSprite::kHunter;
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
    if (a.type == GameSprite::kHunter && a.pos.distance(from) < best) {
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

bool Sight::isCatchable(const Seen& s) const {
  return s.type > 0 && static_cast<float>(static_cast<int>(fox.power)) >= s.power;
}

bool Sight::isThreat(const Seen& s) const {
  if (s.type == GameSprite::kHunter) return !isCatchable(s);  // shoots whatever it sees
  if (s.type != GameSprite::kWolf && s.type != GameSprite::kBear) return false;
  if (isCatchable(s)) return false;  // the fox strikes first
  return static_cast<float>(static_cast<int>(s.power)) >= fox.power;
}

bool Sight::wanted(const Seen& s) const {
  return s.type > 0 && s.type < 6 && remaining[s.type] > 0 && isCatchable(s);
}

}  // namespace autoplay
