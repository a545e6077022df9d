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
        if (GameRules::kinds().isHunter(s.type)) {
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
            if (GameRules::kinds().isHunter(h.type) && h.pos.distance(s.pos) < 1.2f * cell)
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
  for (int t = 1; t < KindTable::kMaxKinds; ++t) {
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
      if (GameRules::kinds().isHunter(a.type)) a.shotIn = personShotIn(a);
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
    if (!a || !GameRules::kinds().isHunter(a->typeId()) || from.distance(a->position()) > best) continue;
    best = from.distance(a->position());
    shooter = a;
  }
  return shooter && shooter->prey() ? shooter->prey()->position() : foxAt;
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

bool Sight::isCatchable(const Seen& s) const {
  return s.type > 0 && static_cast<float>(static_cast<int>(fox.power)) >= s.power;
}

bool Sight::isThreat(const Seen& s) const {
  const KindTable& kinds = GameRules::kinds();
  if (kinds.isHunter(s.type)) return !isCatchable(s);  // shoots whatever it sees
  // The rest that come at the fox: they fight on contact and hunt it.
  if (!kinds.attacks(s.type) || !kinds.preys(s.type, GameRules::kFox)) return false;
  if (isCatchable(s)) return false;  // the fox strikes first
  return static_cast<float>(static_cast<int>(s.power)) >= fox.power;
}

bool Sight::wanted(const Seen& s) const {
  return s.type > 0 && s.type < KindTable::kMaxKinds && remaining[s.type] > 0 && isCatchable(s);
}

}  // namespace autoplay
