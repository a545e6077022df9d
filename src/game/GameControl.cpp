// The play controller: creation, loading, the timers, the movement and
// rule ticks, status and the view. Steering and items, animal behaviour and
// encounters live in the other GameControl*.cpp files.
#include "game/GameControl.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "anim/GameAnimations.h"
#include "anim/SpriteAEElement.h"
#include "core/AppCore.h"
#include "core/ScreenSolution.h"
#include "engine/render/SpriteFrame.h"
#include "game/FoxSprite.h"
#include "game/GameBg.h"
#include "game/GameControlParts.h"
#include "game/GameProfile.h"
#include "game/GameRules.h"
#include "game/HunterSprite.h"
#include "game/PlayListener.h"
#include "xml/XmlNode.h"
#include "xml/XmlParser.h"

using quorvane::AppCore;
using quorvane::MatrixElement;
using quorvane::ScreenSolution;
using quorvane::Utility;
using quorvane::XmlNode;

// One manager for the whole class; init of every controller loads the animations into it.
quorvane::SpriteManager GameControl::SpriteMng;

// The counters are indexed by the kind numbers of the rule table, so both sizes have to agree.
static_assert(GameControl::kTypes == GameRules::kMaxKinds);

namespace {

// The same names start and stop the timers; stopTimers finds them by nothing else.
constexpr const char* kTimerMove = "doSpriteMove";
constexpr const char* kTimerRules = "doUpdate";

// One axis of a movement step: lands exactly on the waypoint when near.
float axisStep(float delta, float step) {
  // With step 5, a delta of 3 gives 3 and a delta of -8 gives -5. A zero delta stays zero for any
  // positive step, so a straight leg never drifts sideways.
  if (step > std::fabs(delta)) return delta;
  return delta > 0 ? step : -step;
}

bool tutorialStepShowing() { return AppCore::tutorialStepShowing(); }

// The actors in list order, each kept alive while a loop over them runs.
std::vector<engine::RefPtr<GameSprite>> snapshot(engine::RefArray* list) {
  std::vector<engine::RefPtr<GameSprite>> out;
  out.reserve(list->count());
  for (engine::Ref* r : *list) out.emplace_back(static_cast<GameSprite*>(r));
  return out;
}

// Whether snapshot entry i is still in the live list. While nothing was
// taken out the entry sits where it was, which answers without a search.
template <class T>
bool stillListed(engine::RefArray* list, const std::vector<engine::RefPtr<T>>& taken, size_t i) {
  // Equal counts make index i valid in the live list; the pointer comparison then catches the case
  // of one actor removed and another added.
  if (list->count() == taken.size() && list->at(i) == taken[i].get()) return true;
  return list->contains(taken[i].get());
}

}  // namespace

// --- creation and loading ------------------------------------------------------

GameControl* GameControl::create(PlayListener* screen) {
  return engine::makeNode<GameControl>(screen);
}

bool GameControl::init(PlayListener* screen) {
  screen_ = screen;
  return init();
}

GameControl::~GameControl() { delete profile_; }

bool GameControl::init() {
  // The size is zero until loadGame takes over the map's.
  if (!GameBase::init(SizeF(0, 0))) return false;
  profile_ = nullptr;
  keepAlive_ = engine::RefArray::create();
  sprites_ = engine::RefArray::create();
  bullets_ = engine::RefArray::create();
  navs_ = engine::RefArray::create();
  quorvane::loadGameAnimations(SpriteMng);
  return true;
}

bool GameControl::loadGame(int level, SizeF size) {
  // The map is stored only once it has loaded, so a call that failed earlier may be repeated,
  // while one that failed on the actors may not.
  if (map_) return false;  // one level per controller
  for (int& counter : counters_) counter = 0;
  coins_ = AppCore::Setting.coins();

  const std::unique_ptr<XmlNode> root(quorvane::XmlParser::parseFile(Utility::formatString("level/%02d.xml", level)));
  if (!root) return false;

  // An earlier call that failed after this point has left its profile behind.
  delete profile_;
  profile_ = GameProfile::create(level);
  profile_->limitTotalTime(root->getAttrLong("totalTime", 0));
  profile_->limitItemTime(root->getAttrLong("itemTime", 0));
  const KindTable& kinds = GameRules::kinds();
  for (int t = 0; t < kinds.count(); ++t) {
    const std::string& quota = kinds.row(t).quota;
    if (!quota.empty()) profile_->target(t, root->getAttrInt(quota.c_str(), 0));
  }
  downTotalTime_ = static_cast<float>(profile_->limitTotalTime());
  downItemTime_ = static_cast<float>(profile_->limitItemTime());
  // The fox kind stays at zero, so it never counts as something still to be caught.
  for (int t = 0; t < kTypes; ++t) counters_[t] = kinds.isFox(t) ? 0 : profile_->targetOf(t);
  // Picks the way the level is won: with every counter at zero the player has to last until the
  // total time is over, otherwise the counters have to reach zero.
  noTarget_ = true;
  for (int counter : counters_) {
    if (counter > 0) noTarget_ = false;
  }

  GameBg* map = GameBg::create();
  XmlNode* spriteNode = root->findNode("sprite");
  bool built = map && spriteNode && !spriteNode->getAttrString("imgSheet").empty();
  if (built) {
    map->setIgnoresAnchor(false);
    map->setAnchor({0, 0});
    map->setPosition(0, 0);
    map->setViewSize(size);
    built = map->loadLevel(root.get());
  }
  if (built) {
    // Stored and added before the actors are built, because their cells and speeds are worked out
    // from the grid geometry.
    map_ = map;
    add(map_);
    setContentSize(map_->contentSize());
    built = buildActors(spriteNode);
  }
  if (!built) return false;

  // The view is placed before the timers start, so the level does not open on the wrong part of
  // the map.
  if (fox_) setViewCenter(fox_->position());
  startTimers();
  return true;
}

bool GameControl::buildActors(XmlNode* spriteNode) {
  sprites_->clear();
  const std::string sheet = ScreenSolution::getImgStd(spriteNode->getAttrString("imgSheet"));
  if (!engine::SpriteFrameCache::get().addSheet(sheet)) return false;
  if (const XmlNode::Childs* children = spriteNode->childs()) {
    for (XmlNode* child : *children) {
      GameSprite* actor = createActor(child);
      if (!actor) continue;
      add(actor, 1);
      sprites_->add(actor);
    }
  }
  return true;
}

GameSprite* GameControl::createActor(XmlNode* node) {
  const int type = GameBg::kindOf(node->name());
  if (type < 0) return nullptr;  // not an actor
  GameSprite* actor = nullptr;
  switch (GameRules::kinds().classOf(type)) {
    case ActorClass::kFox:
      actor = FoxSprite::create();
      // When the document holds several foxes, the last one created is the one the view and the
      // controls go by.
      if (actor) fox_ = actor;
      break;
    case ActorClass::kHunter:
      actor = HunterSprite::create(type);
      break;
    default:
      actor = GameSprite::create(type);
      break;
  }
  if (!actor) return nullptr;

  MatrixElement cell = GameBg::convertUI2GL(node->getAttrString("pos", "0,0").c_str());
  actor->setPosition(GameBg::getCenterCell(&cell));
  // Hundredths of a cell edge, multiplied in integers first.
  const int edge = GameBg::CellSize();
  // An edge of 60 and an attribute of 150 give 9000, then 90 units. A missing attribute counts as
  // 1, a hundredth of an edge, not as zero.
  auto scaled = [&](const char* attr) {
    return static_cast<float>(node->getAttrInt(attr, 1) * edge) * 0.01f;
  };
  actor->velocityWalk(scaled("vwalk"));
  actor->velocityRun(scaled("vrun"));
  actor->eyeRadius(scaled("eye"));
  actor->noseRadius(scaled("nose"));
  actor->power(static_cast<float>(node->getAttrInt("power", 1)));
  actor->listener(this, quorvane::callbackND(&GameControl::eventGameSprite));
  return actor;
}

void GameControl::startTimers() {
  // The callbacks hold a bare pointer to this controller; onExit unschedules both.
  schedule(kTimerMove, [this](float dt) { doSpriteMove(dt); }, kMoveInterval);
  schedule(kTimerRules, [this](float dt) { doUpdate(dt); }, kRuleInterval);
}

void GameControl::stopTimers() {
  unschedule(kTimerMove);
  unschedule(kTimerRules);
}

void GameControl::onExit() {
  GameBase::onExit();
  stopTimers();
}

// --- queries -------------------------------------------------------------------

bool GameControl::hasFox() const { return fox_ && sprites_->contains(fox_); }

// Goes by the pointer alone, as getFoxInMatrix does; hasFox also asks whether the fox is still in
// the actor list.
quorvane::PointF GameControl::getFoxPostion() const { return fox_ ? fox_->position() : PointF(); }

MatrixElement GameControl::getFoxInMatrix() const {
  if (!fox_) return MatrixElement(0, 0);
  const PointF p = fox_->position();
  return GameBg::getMatrix(&p);
}

// A paused level does not change on screen, so the game can sleep under the
// pause dialog: the actors' animations and the water hold still too.
void GameControl::holdStill() {
  auto hold = [this](engine::Node* n) {
    // A node paused by someone else is not recorded, so letGo leaves it paused. This also keeps a
    // second pause from listing a node twice.
    if (n->paused()) return;
    n->pause();
    heldStill_.emplace_back(n);
  };
  for (engine::Ref* r : *sprites_)
    for (engine::Node* child : static_cast<GameSprite*>(r)->children()) hold(child);
  if (map_) hold(map_);
}

void GameControl::letGo() {
  // The list holds references, so a node removed from the scene during the pause can still be
  // resumed here.
  for (const engine::RefPtr<engine::Node>& n : heldStill_) n->resume();
  heldStill_.clear();
}

GameControl::HudValues GameControl::hudValues() const {
  HudValues v;
  std::copy(std::begin(counters_), std::end(counters_), v.counters);
  v.coins = coins_;
  v.totalLeft = downTotalTime_;
  v.itemLeft = downItemTime_;
  v.total = ClockKey::of(downTotalTime_);
  v.item = ClockKey::of(downItemTime_);
  return v;
}


MatrixElement GameControl::getMatrix(const PointF* p) const { return GameBg::getMatrix(p); }

MatrixElement GameControl::convertUI2GL(const char* text) const { return GameBg::convertUI2GL(text); }

quorvane::PointF GameControl::getCenterCell(const MatrixElement* cell) const {
  return GameBg::getCenterCell(cell);
}

// --- status ----------------------------------------------------------------------

void GameControl::setGameStatus(int status) {
  GameBase::setGameStatus(status);
  switch (status) {
    case kPaused:
      for (engine::Ref* r : *sprites_) static_cast<GameSprite*>(r)->pause();
      holdStill();
      AppCore::Sound.pause();
      break;
    case kPlaying:
      // Undo the pause of the actor nodes too, or they would stay paused.
      for (engine::Ref* r : *sprites_) {
        static_cast<GameSprite*>(r)->resume();
        static_cast<GameSprite*>(r)->doPlay();
      }
      letGo();
      AppCore::Sound.resume();
      break;
    case kStopped:
      // Stopping may follow a pause directly; letting go first empties the held list, and the
      // actors themselves are paused after it.
      letGo();
      for (engine::Ref* r : *sprites_) static_cast<GameSprite*>(r)->pause();
      AppCore::Sound.stopBg();
      AppCore::Sound.stopEffect();
      break;
    default:
      break;
  }
}

void GameControl::endLevel(bool won) {
  if (levelEnded_) return;
  // Set before the screen is told, so the first result stands: a call made from inside the notice,
  // or a loss right after a win, returns at once.
  levelEnded_ = true;
  if (!screen_) return;
  const int level = profile_ ? profile_->level() : 0;
  if (won) {
    screen_->levelCompleted(level, coins_);
  } else {
    screen_->levelUncompleted(level, coins_);
  }
}

// --- view ----------------------------------------------------------------------------

void GameControl::setPosition(PointF p) {
  // The view scrolls by moving this node against the window, so each move has to cull the map and
  // the actors again.
  engine::Node::setPosition(p);
  if (map_) refreshView();
}

void GameControl::setViewCenter(PointF p) {
  SizeF window = parent() ? parent()->contentSize() : SizeF();
  // Without a parent the view size given to loadGame stands in for the window.
  if (!parent() && map_) window = map_->getRcView().size;
  const SizeF mapSize = contentSize();
  if (hasFocus_) {
    const PointF target = GameBg::getCenterCell(&focus_);
    // The view aims halfway between the two: a fox at x 100 and a focus at x 300 give 200.
    p = PointF((p.x + target.x) * 0.5f, (p.y + target.y) * 0.5f);
  }
  // The lower left corner of the window in map coordinates. With a window 400 wide and a map 1000
  // wide, x 100 gives -100, clamped to 0, and x 900 gives 700, clamped to 600.
  PointF o(p.x - window.width * 0.5f, p.y - window.height * 0.5f);
  if (o.x < 0) o.x = 0;
  if (o.y < -marginBottom_) o.y = -marginBottom_;
  // After the first clamp: a map smaller than the window sits at its top right.
  if (o.x + window.width > mapSize.width) o.x = mapSize.width - window.width;
  // The margins let the view run past the map's top and bottom edges by that much, so the outer
  // rows can be scrolled clear of whatever covers the window there.
  if (o.y + window.height > mapSize.height + marginTop_) o.y = mapSize.height + marginTop_ - window.height;
  // Negated, since the map moves left as the view moves right: a corner at 600 puts this node at
  // -600. viewRect turns the sign back.
  setPosition(PointF(-o.x, -o.y));
  if (screen_) screen_->gameControlUpdatePosition();
}

void GameControl::setViewMargins(float top, float bottom) {
  marginTop_ = std::max(0.0f, top);
  marginBottom_ = std::max(0.0f, bottom);
  if (fox_) setViewCenter(fox_->position());
}

void GameControl::setViewFocus(const MatrixElement* cell) {
  // Null ends the focus. The cell is copied, so the caller's may go away.
  hasFocus_ = cell != nullptr;
  if (cell) focus_ = *cell;
  if (fox_) setViewCenter(fox_->position());
}

quorvane::RectF GameControl::viewRect() const {
  SizeF window = parent() ? parent()->contentSize() : SizeF();
  if (!parent() && map_) window = map_->getRcView().size;
  const PointF o = position();
  return {-o.x, -o.y, window.width, window.height};
}

void GameControl::refreshView() {
  if (!map_) return;
  const PointF p = position();
  map_->refreshView(&p);
  for (size_t i = sprites_->count(); i-- > 0;) refreshView(actorAt(i));
}

void GameControl::refreshView(GameSprite* actor) {
  if (!map_ || !actor) return;
  if (map_->getRcView().intersects(actor->getBoundRectMax())) {
    // An actor that is not available keeps the visibility it has; being inside the window alone
    // does not show it.
    if (actor->available()) actor->setVisible(true);
  } else {
    actor->setVisible(false);
  }
}

// --- movement tick ----------------------------------------------------------------------

void GameControl::doSpriteMove(float dt) {
  // Moving actors raises events that may release this controller; the reference keeps it alive
  // until the tick is done.
  engine::RefPtr<GameControl> self(this);
  // The loop runs over a copy because an actor's move may change the live list; entries taken out
  // meanwhile are skipped.
  const auto actors = snapshot(sprites_.get());
  for (size_t i = actors.size(); i-- > 0;) {
    if (stillListed(sprites_.get(), actors, i)) spriteMove(dt, actors[i].get());
  }
  std::vector<engine::RefPtr<engine::Sprite>> bullets;
  // Copied only after the actors have moved, so a bullet added during their pass is already
  // checked in this tick.
  for (engine::Ref* r : *bullets_) bullets.emplace_back(static_cast<engine::Sprite*>(r));
  for (size_t i = bullets.size(); i-- > 0;) {
    if (stillListed(bullets_.get(), bullets, i)) bulletColision(bullets[i].get());
  }
}

void GameControl::spriteMove(float dt, GameSprite* actor) {
  std::vector<PointF>& path = actor->path();
  // An actor standing still comes through here on every tick; spriteMoveEnd ignores any state but
  // walking and running.
  if (path.empty()) {
    spriteMoveEnd(actor);
    return;
  }
  const PointF target = path.front();
  const PointF from = actor->position();
  const float dx = target.x - from.x;
  const float dy = target.y - from.y;
  if (dx == 0 && dy == 0) {
    // Drops the reached waypoint and goes on to the next within the same tick. The recursion ends
    // at a waypoint still away from the actor or at the empty path.
    path.erase(path.begin());
    spriteMove(dt, actor);
    return;
  }
  const float speed = actor->status() == GameSprite::kStateRun ? actor->velocityRun()
                                                               : actor->velocityWalk();
  // Distance for this tick: 0.05 s at 60 units per second gives 3. Each axis may use all of it.
  const float step = dt * speed;
  // The art faces negative x at positive scale.
  if (dx * actor->scaleX() > 0) actor->setScaleX(-actor->scaleX());
  actor->setPosition(PointF(from.x + axisStep(dx, step), from.y + axisStep(dy, step)));
  refreshView(actor);
  if (actor == fox_) setViewCenter(fox_->position());
}

void GameControl::spriteMoveEnd(GameSprite* actor) {
  int idleEnd = GameSprite::kEventAnimationEnd;
  switch (actor->status()) {
    case GameSprite::kStateWalk:
      // The kind is tested before the cast below, as only hunter kinds are created as
      // HunterSprite. A hunter that arrives with prey shoots instead of going idle.
      if (GameRules::kinds().isHunter(actor->typeId()) && actor->prey()) {
        hunterShooting(static_cast<HunterSprite*>(actor));
        return;
      }
      actor->doPlayAnimation(GameSprite::kStateIdle, &gamecontrol::noPath());
      // Reported as the end of an animation, with the actor already idle, so the handler can
      // choose what it does next.
      eventGameSprite(actor, &idleEnd);
      return;
    case GameSprite::kStateRun:
      // Done while the actor still has its running state, before the switch to idle.
      if (GameRules::takesHoles(actor->typeId())) applyHole(actor);
      actor->doPlayAnimation(GameSprite::kStateIdle, &gamecontrol::noPath());
      // The fox gets no event after a run, unlike after a walk.
      if (actor != fox_) eventGameSprite(actor, &idleEnd);
      return;
    default:
      return;
  }
}

// --- rule tick ----------------------------------------------------------------------------

void GameControl::doUpdate(float dt) {
  if (gameStatus() != kPlaying || levelEnded_) return;
  engine::RefPtr<GameControl> self(this);
  if (!ruleTickClock(dt)) {
    checkCollision();
    // checkCollision may itself have ended the level; then nobody looks for prey or enemies any
    // more.
    if (!levelEnded_) {
      findPrey();
      findEnemy();
      if (screen_) screen_->refreshInfo();
    }
  }
  // Released last, so whatever was put there stays valid through all the steps above, also when
  // the level ended in this tick.
  if (!keepAlive_->empty()) keepAlive_->clear();
}

// True when the clocks or the win check ended the level.
bool GameControl::ruleTickClock(float dt) {
  if (noTarget_) {
    // A total time of 0 means no clock: such a level is not ended here.
    if (downTotalTime_ > 0 && !tutorialStepShowing()) {
      downTotalTime_ -= dt;
      if (downTotalTime_ <= 0) {
        downTotalTime_ = 0;
        endLevel(true);
      }
    }
    return levelEnded_;
  }
  bool allCaught = true;
  for (int t = kTypes - 1; t >= 0; --t) {
    if (counters_[t] > 0) allCaught = false;
  }
  if (allCaught) {
    // Tested before the clocks run, so a last catch wins even if the time would run out in this
    // very tick.
    endLevel(true);
    return true;
  }
  // A tutorial step stops the clocks but not the win check above.
  if (tutorialStepShowing()) return false;
  for (float* clock : {&downTotalTime_, &downItemTime_}) {
    // A clock that starts at 0 sets no limit. The total time goes first, and when it runs out the
    // item clock is left as it was.
    if (*clock <= 0) continue;
    *clock -= dt;
    if (*clock <= 0) {
      *clock = 0;
      endLevel(false);
      return true;
    }
  }
  return false;
}
