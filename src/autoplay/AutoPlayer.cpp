#include "autoplay/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <queue>

#include "engine/core/Director.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Sprite.h"
#include "game/GameBg.h"
#include "game/GameControl.h"
#include "game/GameSprite.h"
#include "game/HoleBg.h"
#include "game/LimitView.h"
#include "game/TargetView.h"
#include "game/TrapBg.h"
#include "gamescreen/GameLayer.h"
#include "ui/Button.h"
#include "ui/LabelBmEx.h"

namespace {

using Cell = quorvane::MatrixElement;

constexpr float kDodgeDistance = 0.8f;   // cells: a bullet passing nearer than this hits
constexpr float kBulletHorizon = 1.3f;   // seconds ahead a bullet is worth sidestepping
constexpr float kCatchSafety = 0.6f;     // cells of room a chase keeps from what beats the fox
constexpr float kSurvivalSafety = 2.0f;  // on a survival level the fox moves when room drops below
constexpr float kRetapSeconds = 1.2f;
constexpr float kBulletSpeed = 4.0f;    // cells a second: six cells in 1.5 s
constexpr float kRushDistance = 1.3f;   // cells from a hunter where the fox goes in anyway
// A person, slower to sidestep, is better off finishing a hunter from a little farther.
constexpr float kPersonRushDistance = 1.8f;
constexpr float kRushSeconds = 1.0f;    // after a shot, the time to close in
constexpr float kWaitDistance = 3.0f;     // cells from a hunter to wait for its shot
constexpr long kMaxTimeItems = 3;
constexpr float kCloudRoom = 2.5f;      // cells between a prey and a predator for a safe catch

// Ducks and rabbits run from the fox; the rest come at it or keep their ground.
bool fleesAlongLines(const AutoPlayer::Seen& s) { return s.type == GameSprite::kDuck || s.type == GameSprite::kRabbit; }

bool sameCell(const Cell& a, const Cell& b) { return a.column == b.column && a.row == b.row; }

float length(engine::Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

engine::Rect worldBox(const engine::Node* n) {
  const engine::Size s = n->contentSize();
  const engine::Vec2 a = n->toWorld({0, 0});
  const engine::Vec2 b = n->toWorld({s.width, s.height});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

}  // namespace


AutoPlayer::AutoPlayer(GameLayer* layer) : layer_(layer) {}

// --- what is on screen -------------------------------------------------------

void AutoPlayer::look() {
  GameControl* control = layer_->controller();
  actors_.clear();
  bullets_.clear();
  haveFox_ = false;
  map_ = nullptr;
  if (!control) return;
  engine::SpriteFrame* bulletFrame = engine::SpriteFrameCache::get().find("bullet.psd");
  const float dt = lastLook_ < 0 ? 0 : now_ - lastLook_;
  cell_ = static_cast<float>(GameBg::CellSize());
  PointF foxAt;
  for (engine::Node* child : control->children()) {
    auto* a = dynamic_cast<GameSprite*>(child);
    if (a && a->typeId() == GameSprite::kFox) foxAt = a->position();
  }
  std::map<const engine::Node*, PointF> seenNow;
  for (engine::Node* child : control->children()) {
    if (auto* map = dynamic_cast<GameBg*>(child)) {
      map_ = map;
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
      if (person_) {
        // Out of the window or hidden in cover, a person does not see it.
        if (s.type != GameSprite::kFox && (s.hidden || !onScreen(child, s.pos))) continue;
      } else {
        s.power = actor->power();
        s.eye = actor->eyeRadius();
        s.nose = actor->noseRadius();
      }
    } else if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) {
      if (!bulletFrame || sprite->frame() != bulletFrame) continue;
      if (person_ && !onScreen(child, s.pos)) continue;
    } else {
      continue;
    }
    auto last = lastPos_.find(child);
    if (last != lastPos_.end() && dt > 0) s.velocity = (s.pos - last->second) * (1.0f / dt);
    seenNow[child] = s.pos;
    if (s.type == GameSprite::kFox) {
      fox_ = s;
      haveFox_ = true;
    } else if (s.type < 0) {
      if (last == lastPos_.end()) {
        // Just fired: it flies at whoever it was aimed at, most likely the fox.
        const engine::Vec2 to = foxAt - s.pos;
        const float len = length(to);
        if (len > 0) s.velocity = to * (kBulletSpeed * cell_ / len);
        lastShot_ = now_;
        if (trace_) std::fprintf(stderr, "%6.1f shot seen at %.0f,%.0f\n", now_, s.pos.x, s.pos.y);
      }
      bullets_.push_back(s);
    } else {
      actors_.push_back(s);
    }
  }
  lastPos_ = seenNow;
  dtLook_ = dt;
  lastLook_ = now_;

  // The top bar: quotas, clocks, coins.
  survival_ = true;
  for (int t = 1; t < 6; ++t) {
    TargetView* view = layer_->targetView(t);
    remaining_[t] = view ? view->value() : 0;
    if (view) survival_ = false;
  }
  LimitView* total = layer_->totalTimeView();
  LimitView* item = layer_->itemTimeView();
  totalLeft_ = total ? total->value() : 0;
  totalLimit_ = total ? total->limit() : 0;
  itemLeft_ = item ? item->value() : 0;
  itemLimit_ = item ? item->limit() : 0;
  coins_ = layer_->coinsLabel() ? std::atol(layer_->coinsLabel()->string().c_str()) : 0;

  if (person_) {
    // What each kind is follows from the quotas, read only now.
    for (Seen& a : actors_) judgeByKind(&a);
    judgeByKind(&fox_);
    remember();
  }

  // The map's special cells are drawn on it.
  traps_.clear();
  holes_.clear();
  if (map_) {
    for (engine::Ref* r : *map_->specialBg()) {
      if (auto* trap = dynamic_cast<TrapBg*>(r)) traps_.push_back(*trap->cellAt());
      if (auto* hole = dynamic_cast<HoleBg*>(r)) holes_.push_back({*hole->cellAt(), *hole->link()});
    }
  }
}

void AutoPlayer::person(bool on, long seed) {
  person_ = on;
  aim_.seed(static_cast<unsigned>(seed));
}

// Inside the window and clear of the HUD band and the buttons.
bool AutoPlayer::onScreen(const engine::Node* n, PointF mapPos) const {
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
void AutoPlayer::judgeByKind(Seen* s) const {
  struct Usual {
    float eye, nose;
  };
  static constexpr Usual kUsual[] = {{100, 100}, {200, 100}, {250, 100}, {350, 150}, {300, 200}, {450, 120}};
  if (s->type < 0 || s->type > 5) return;
  s->eye = kUsual[s->type].eye * cell_ / 100.0f;
  s->nose = kUsual[s->type].nose * cell_ / 100.0f;
  const bool asked = s->type > 0 && remaining_[s->type] > 0;
  const bool predator = s->type == GameSprite::kWolf || s->type == GameSprite::kBear || s->type == GameSprite::kHunter;
  if (s->type == GameSprite::kFox) {
    s->power = 2;
  } else if (asked || !predator) {
    s->power = 1;
  } else {
    s->power = 99;
  }
}

void AutoPlayer::remember() {
  GameControl* control = layer_->controller();
  if (!control || !map_) return;
  const int cols = GameBg::Columns(), rows = GameBg::Rows();
  if (viewed_.size() != static_cast<size_t>(cols * rows)) viewed_.assign(static_cast<size_t>(cols * rows), false);
  const engine::Size window = engine::Director::get().windowSize();
  auto inWindow = [&](PointF p) {
    const engine::Vec2 at = control->toWorld(p);
    return at.x >= 0 && at.y >= 0 && at.x <= window.width && at.y <= window.height;
  };
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      const Cell cell{c, r};
      if (inWindow(GameBg::getCenterCell(&cell))) viewed_[static_cast<size_t>(c + r * cols)] = true;
    }
  }
  // A spot in view with nothing there now is forgotten.
  for (auto it = lastSeen_.begin(); it != lastSeen_.end();) {
    const bool gone = remaining_[it->second.first] <= 0 || inWindow(it->second.second);
    it = gone ? lastSeen_.erase(it) : std::next(it);
  }
  for (const Seen& a : actors_) {
    if (wanted(a)) lastSeen_[a.node] = {a.type, a.pos};
  }
}

// Nothing wanted in view: towards where one was last seen, else where an
// edge arrow points, else towards the nearest part of the map the window
// has not shown yet.
bool AutoPlayer::explore() {
  if (!map_) return false;
  PointF goal;
  float best = 1e9f;
  for (const auto& [node, seen] : lastSeen_) {
    const float d = fox_.pos.distance(seen.second);
    if (d < best) {
      best = d;
      goal = seen.second;
    }
  }
  GameControl* control = layer_->controller();
  for (int t = 1; best >= 1e9f && control && t < 6; ++t) {
    const engine::Node* arrow = layer_->edgeArrow(t);
    if (!arrow || !arrow->visible() || remaining_[t] <= 0) continue;
    // Past the arrow, two cells on from where it sits.
    const engine::Vec2 origin = control->toWorld({0, 0});
    const engine::Size window = engine::Director::get().windowSize();
    const engine::Vec2 at = arrow->position();
    const engine::Vec2 mid{window.width * 0.5f, window.height * 0.5f};
    const engine::Vec2 dir = at - mid;
    const float len = length(dir);
    if (len <= 0) continue;
    const engine::Vec2 past = at + dir * (2 * cell_ / len);
    goal = PointF(past.x - origin.x, past.y - origin.y);
    best = 0;
  }
  if (best >= 1e9f) {
    const int cols = GameBg::Columns(), rows = GameBg::Rows();
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < cols; ++c) {
        const Cell cell{c, r};
        if (viewed_.empty() || viewed_[static_cast<size_t>(c + r * cols)] || !open(cell)) continue;
        const PointF centre = GameBg::getCenterCell(&cell);
        const float d = fox_.pos.distance(centre);
        if (d < best) {
          best = d;
          goal = centre;
        }
      }
    }
    if (best >= 1e9f) {
      viewed_.assign(viewed_.size(), false);  // all seen once: look again
      return false;
    }
  }
  return goToward(goal);
}

// One run that brings the fox nearer the point: the farthest safe cell on the
// route there, else any cell one run away nearer to it.
bool AutoPlayer::goToward(PointF goal) {
  const Cell here = cellOf(fox_.pos);
  Cell to = cellOf(goal);
  to.column = std::clamp(to.column, 0, GameBg::Columns() - 1);
  to.row = std::clamp(to.row, 0, GameBg::Rows() - 1);
  auto fine = [&](const Cell& c) {
    const std::vector<Cell> cells = tapPath(here, c);
    if (cells.empty()) return false;
    for (const Cell& x : cells) {
      if (isTrap(x) && !sameCell(x, here)) return false;
    }
    engine::Vec2 at;
    return pathDanger(cells) <= 0.5f && bulletSafe(cells) && tappable(c, &at);
  };
  const std::vector<Cell> r = route(here, to);
  for (size_t i = r.size(); i-- > 1;) {
    Cell link;
    if (isHole(r[i], &link) && i + 1 < r.size() && !sameCell(link, r[i + 1])) continue;
    if (fine(r[i])) return tapOrKeep(r[i]);
  }
  const float now = fox_.pos.distance(goal);
  Cell pick = here;
  float pickDistance = now - cell_ * 0.5f;
  const int cols = GameBg::Columns(), rows = GameBg::Rows();
  for (int c = 0; c < cols; ++c) {
    for (int rr = 0; rr < rows; ++rr) {
      const Cell cell{c, rr};
      if ((c != here.column && rr != here.row) || sameCell(cell, here) || !open(cell)) continue;
      const float d = GameBg::getCenterCell(&cell).distance(goal);
      if (d < pickDistance && fine(cell)) {
        pickDistance = d;
        pick = cell;
      }
    }
  }
  if (sameCell(pick, here)) return false;
  return tapOrKeep(pick);
}

bool AutoPlayer::isCatchable(const Seen& s) const {
  return s.type > 0 && static_cast<float>(static_cast<int>(fox_.power)) >= s.power;
}

bool AutoPlayer::isThreat(const Seen& s) const {
  if (s.type == GameSprite::kHunter) return !isCatchable(s);  // shoots whatever it sees
  if (s.type != GameSprite::kWolf && s.type != GameSprite::kBear) return false;
  if (isCatchable(s)) return false;  // the fox strikes first
  return static_cast<float>(static_cast<int>(s.power)) >= fox_.power;
}

bool AutoPlayer::wanted(const Seen& s) const {
  return s.type > 0 && s.type < 6 && remaining_[s.type] > 0 && isCatchable(s);
}

// --- cells -------------------------------------------------------------------

AutoPlayer::Cell AutoPlayer::cellOf(PointF p) const { return GameBg::getMatrix(&p); }

bool AutoPlayer::open(const Cell& c) const { return map_ && map_->isOpen(GameSprite::kFox, c.column, c.row); }

bool AutoPlayer::isTrap(const Cell& c) const {
  for (const Cell& t : traps_) {
    if (sameCell(t, c)) return true;
  }
  return false;
}

bool AutoPlayer::isHole(const Cell& c, Cell* link) const {
  for (const auto& h : holes_) {
    if (sameCell(h.first, c)) {
      if (link) *link = h.second;
      return true;
    }
  }
  return false;
}

bool AutoPlayer::cover(const Cell& c) const {
  return map_ && (map_->gridValue(GameSprite::kFox, c.column, c.row) & 2) != 0;
}

std::vector<AutoPlayer::Cell> AutoPlayer::tapPath(const Cell& from, const Cell& to) const {
  std::vector<Cell> cells;
  if (!map_) return cells;
  const std::vector<Cell> corners = map_->getPathValid(GameSprite::kFox, &from, &to);
  if (corners.size() < 2) return cells;
  cells.push_back(corners[0]);
  for (size_t i = 1; i < corners.size(); ++i) {
    Cell c = corners[i - 1];
    const Cell& e = corners[i];
    while (!sameCell(c, e)) {
      c.column += (e.column > c.column) - (e.column < c.column);
      c.row += (e.row > c.row) - (e.row < c.row);
      cells.push_back(c);
    }
  }
  return cells;
}

float AutoPlayer::cellDanger(const Cell& c) const {
  const PointF centre = GameBg::getCenterCell(&c);
  float danger = 0;
  const bool covered = cover(c);
  for (const Seen& s : actors_) {
    if (s.type == GameSprite::kHunter && !covered && centre.distance(s.pos) < s.eye) danger += 0.4f;
    if (!isThreat(s)) continue;
    const float d = centre.distance(s.pos + s.velocity * 0.3f) / cell_;
    const float reach = s.type == GameSprite::kHunter ? s.eye / cell_ : 2.0f;
    if (d < reach + 0.5f) danger += (reach + 0.5f - d);
  }
  return danger;
}

// Whether running along the cells keeps clear of every bullet in flight.
bool AutoPlayer::bulletSafe(const std::vector<Cell>& cells) const {
  if (bullets_.empty()) return true;
  const float speed = 3.0f * cell_;
  PointF at = fox_.pos;
  float t = 0;
  for (const Cell& c : cells) {
    const PointF centre = GameBg::getCenterCell(&c);
    t += at.distance(centre) / speed;
    at = centre;
    for (const Seen& b : bullets_) {
      // The bullet around the time the fox is there.
      for (float dt : {-0.15f, 0.0f, 0.15f}) {
        const PointF where = b.pos + b.velocity * std::max(0.0f, t + dt);
        if (where.distance(centre) < kDodgeDistance * cell_ && t + dt < kBulletHorizon + 0.3f) return false;
      }
    }
  }
  return true;
}

float AutoPlayer::pathDanger(const std::vector<Cell>& cells) const {
  float worst = 0;
  for (const Cell& c : cells) worst = std::max(worst, cellDanger(c));
  return worst;
}

std::vector<AutoPlayer::Cell> AutoPlayer::route(const Cell& from, const Cell& to) const {
  std::vector<Cell> none;
  if (!map_) return none;
  const int cols = GameBg::Columns(), rows = GameBg::Rows();
  const int n = cols * rows;
  auto index = [cols](const Cell& c) { return c.column + c.row * cols; };
  std::vector<float> cost(static_cast<size_t>(n), 1e9f);
  std::vector<int> prev(static_cast<size_t>(n), -1);
  using Item = std::pair<float, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<Item>> queue;
  if (!GameBg::isInside(from.column, from.row)) return none;
  cost[static_cast<size_t>(index(from))] = 0;
  queue.push({0, index(from)});
  const int target = index(to);
  while (!queue.empty()) {
    auto [c0, i] = queue.top();
    queue.pop();
    if (c0 > cost[static_cast<size_t>(i)]) continue;
    if (i == target) break;
    const Cell here = GameBg::index2Matrix(i);
    std::vector<std::pair<Cell, float>> next;
    const Cell steps[4] = {{here.column - 1, here.row}, {here.column + 1, here.row},
                           {here.column, here.row - 1}, {here.column, here.row + 1}};
    for (const Cell& s : steps) next.push_back({s, 1.0f});
    Cell link;
    if (i != index(from) && isHole(here, &link)) next.push_back({link, 0.3f});
    for (const auto& [c, step] : next) {
      if (!GameBg::isInside(c.column, c.row) || !open(c)) continue;
      if (isTrap(c) && index(c) != target) continue;
      const float w = c0 + step + cellDanger(c) * 3.0f;
      const size_t j = static_cast<size_t>(index(c));
      if (w < cost[j]) {
        cost[j] = w;
        prev[j] = i;
        queue.push({w, index(c)});
      }
    }
  }
  if (prev[static_cast<size_t>(target)] < 0 && target != index(from)) return none;
  std::vector<Cell> cells;
  for (int i = target; i >= 0; i = prev[static_cast<size_t>(i)]) cells.push_back(GameBg::index2Matrix(i));
  std::reverse(cells.begin(), cells.end());
  return cells;
}

bool AutoPlayer::tappable(const Cell& c, engine::Vec2* at) const {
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
  if (person_) covered = layer_->coveredAreas();
  const float offsets[] = {0, -0.3f, 0.3f};
  const size_t tries = person_ ? 1 : 3;
  for (size_t ix = 0; ix < tries; ++ix) {
    for (size_t iy = 0; iy < tries; ++iy) {
      const float ox = offsets[ix], oy = offsets[iy];
      const engine::Vec2 p{origin.x + centre.x + ox * cell_, origin.y + centre.y + oy * cell_};
      if (p.x < 2 || p.y < 2 || p.x > window.width - 2 || p.y > window.height - 2) continue;
      bool hit = false;
      for (const engine::Rect& r : covered) hit = hit || r.contains(p);
      // A person's tap may land a third of a cell off: all of that clear.
      const float miss = person_ ? cell_ / 3.0f : 0.0f;
      if (p.x < miss || p.y < miss || p.x > window.width - miss || p.y > window.height - miss) hit = true;
      for (const engine::Rect& r : covered) {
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

// --- acting ------------------------------------------------------------------

bool AutoPlayer::tapCell(const Cell& c) {
  engine::Vec2 at;
  if (!tappable(c, &at)) return false;
  if (person_) {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const float angle = 6.2831853f * unit(aim_);
    const float r = cell_ / 3.0f * unit(aim_);
    at = at + engine::Vec2{r * std::cos(angle), r * std::sin(angle)};
  }
  engine::Director::get().touchBegan(at);
  engine::Director::get().touchEnded(at);
  if (trace_) {
    const Cell f = cellOf(fox_.pos);
    GameControl* control = layer_->controller();
    const engine::Vec2 o = control->toWorld({0, 0});
    const PointF mp(at.x - o.x, at.y - o.y);
    const Cell hit = control->getMatrix(&mp);
    std::fprintf(stderr, "%6.1f fox %d,%d -> tap %d,%d at %.0f,%.0f (%d,%d)  clocks %.1f %.1f\n", now_, f.column, f.row, c.column,
                 c.row, at.x, at.y, hit.column, hit.row, totalLeft_, itemLeft_);
  }
  hasTap_ = true;
  lastTap_ = c;
  lastTapTime_ = now_;
  foxAtTap_ = fox_.pos;
  ++taps_;
  return true;
}

bool AutoPlayer::tapButton(int tag) {
  Button* b = tag == GameLayer::kFastTag       ? layer_->fastButton()
              : tag == GameLayer::kHiddenTag   ? layer_->hiddenButton()
              : tag == GameLayer::kTimeExpandTag ? layer_->timeExpandButton()
                                                 : nullptr;
  if (!b || !b->visible()) return false;
  const engine::Rect r = worldBox(b);
  const engine::Vec2 at{r.midX(), r.midY()};
  engine::Director::get().touchBegan(at);
  engine::Director::get().touchEnded(at);
  lastItemTime_ = now_;
  items_.push_back(tag == GameLayer::kFastTag ? "fast" : tag == GameLayer::kHiddenTag ? "hidden" : "time");
  return true;
}

// --- deciding ----------------------------------------------------------------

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

bool AutoPlayer::chase() {
  const Cell here = cellOf(fox_.pos);
  std::vector<Cell> bestRoute;
  float bestCost = 1e9f;
  const Seen* prey = nullptr;
  for (const Seen& s : actors_) {
    if (!wanted(s)) continue;
    const Cell to = cellOf(s.pos);
    std::vector<Cell> r = route(here, to);
    if (r.empty()) continue;
    // The fight cloud holds the fox for a moment: not next to what beats it.
    float threatNear = 0;
    for (const Seen& t : actors_) {
      if (isThreat(t) && t.type != GameSprite::kHunter && t.pos.distance(s.pos) < kCloudRoom * cell_) threatNear = 20;
    }
    const float cost = static_cast<float>(r.size()) + pathDanger(r) * 2 + threatNear;
    if (cost < bestCost) {
      bestCost = cost;
      bestRoute = r;
      prey = &s;
    }
  }
  if (bestRoute.empty()) return false;
  if (prey && prey->type == GameSprite::kHunter && waitForShot(*prey)) return true;
  if (bestRoute.size() < 2) return false;  // on it: the next rule tick catches it
  // Through a hole the route goes on from its far end: first stop there.
  size_t last = bestRoute.size() - 1;
  for (size_t i = 1; i + 1 < bestRoute.size(); ++i) {
    Cell link;
    if (isHole(bestRoute[i], &link) && sameCell(link, bestRoute[i + 1])) {
      last = i;
      break;
    }
  }
  const float allowed = pathDanger(std::vector<Cell>(bestRoute.begin(), bestRoute.begin() + static_cast<long>(last) + 1)) + 0.25f;
  for (size_t i = last; i >= 1; --i) {
    const Cell& c = bestRoute[i];
    Cell link;
    const bool intended = i + 1 < bestRoute.size() && isHole(c, &link) && sameCell(link, bestRoute[i + 1]);
    if (isHole(c, &link) && !intended && i != bestRoute.size() - 1) continue;
    const std::vector<Cell> cells = tapPath(here, c);
    if (cells.empty()) continue;
    bool trap = false;
    for (const Cell& x : cells) trap = trap || (isTrap(x) && !sameCell(x, here));
    if (trap || pathDanger(cells) > allowed || !bulletSafe(cells)) continue;
    engine::Vec2 at;
    if (!tappable(c, &at)) continue;
    const Cell goal = straightFirst(here, c, allowed, prey && fleesAlongLines(*prey) ? prey->velocity : PointF());
    if (!sameCell(goal, c)) return tapOrKeep(goal);
    const bool moving = fox_.pos.distance(foxAtTap_) > 1 || now_ - lastTapTime_ < 0.15f;
    if (hasTap_ && sameCell(c, lastTap_) && moving && now_ - lastTapTime_ < kRetapSeconds) return true;
    return tapCell(c);
  }
  return false;
}

// A hunter that sees the fox fires at it now and then; close in right after
// a shot, and before one keep far enough off to sidestep it.
bool AutoPlayer::waitForShot(const Seen& hunter) {
  const float d = fox_.pos.distance(hunter.pos) / cell_;
  const float sense = hunter.eye / cell_;
  if (d > sense + 0.3f || d < (person_ ? kPersonRushDistance : kRushDistance)) return false;
  if (now_ - lastShot_ < kRushSeconds) return false;  // just fired: go in
  const Cell here = cellOf(fox_.pos);
  const float hereScore = -std::abs(d - kWaitDistance);
  Cell best = here;
  float bestScore = hereScore + 0.2f;
  for (int dc = -3; dc <= 3; ++dc) {
    for (int dr = -3; dr <= 3; ++dr) {
      const Cell c{here.column + dc, here.row + dr};
      if ((dc == 0 && dr == 0) || !GameBg::isInside(c.column, c.row) || !open(c) || isTrap(c) || isHole(c)) continue;
      const std::vector<Cell> cells = tapPath(here, c);
      if (cells.empty()) continue;
      bool bad = false;
      for (const Cell& x : cells) bad = bad || isTrap(x) || cellDanger(x) > 1.0f;
      bad = bad || !bulletSafe(cells);
      engine::Vec2 at;
      if (bad || !tappable(c, &at)) continue;
      const float dc2 = GameBg::getCenterCell(&c).distance(hunter.pos) / cell_;
      const float score = -std::abs(dc2 - kWaitDistance) + (cover(c) ? 0.5f : 0) - 0.05f * static_cast<float>(cells.size());
      if (score > bestScore) {
        bestScore = score;
        best = c;
      }
    }
  }
  if (sameCell(best, here)) return d < kWaitDistance + 0.5f;
  if (hasTap_ && sameCell(best, lastTap_) && now_ - lastTapTime_ < kRetapSeconds) return true;
  return tapCell(best);
}

// The game runs an L along the row first; when the column is the longer way,
// run that leg straight first, so that a prey that keeps stepping aside does
// not keep the fox on the row. A prey running along a row (or a column) is
// met on its own line: get onto it first, then run it down from behind.
AutoPlayer::Cell AutoPlayer::straightFirst(const Cell& here, const Cell& to, float allowed, PointF preyVelocity) const {
  const int dc = std::abs(to.column - here.column), dr = std::abs(to.row - here.row);
  if (dc == 0 || dr == 0) return to;
  const std::vector<Cell> corners = map_->getPathValid(GameSprite::kFox, &here, &to);
  if (corners.size() != 3) return to;
  const bool rowFirst = corners[1].row == here.row;
  const float vx = std::abs(preyVelocity.x), vy = std::abs(preyVelocity.y);
  const bool running = std::max(vx, vy) > 0.5f * cell_;
  const bool wantRowFirst = running ? vy > vx : dc >= dr;
  if (rowFirst == wantRowFirst) return to;
  const Cell corner = rowFirst ? Cell{here.column, to.row} : Cell{to.column, here.row};
  const std::vector<Cell> cells = tapPath(here, corner);
  if (cells.empty() || pathDanger(cells) > allowed || !bulletSafe(cells)) return to;
  for (const Cell& x : cells) {
    if (isTrap(x) || (isHole(x) && sameCell(x, corner))) return to;
  }
  engine::Vec2 at;
  return tappable(corner, &at) ? corner : to;
}

bool AutoPlayer::tapOrKeep(const Cell& c) {
  const bool moving = fox_.pos.distance(foxAtTap_) > 1 || now_ - lastTapTime_ < 0.15f;
  if (hasTap_ && sameCell(c, lastTap_) && moving && now_ - lastTapTime_ < kRetapSeconds) return true;
  return tapCell(c);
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
