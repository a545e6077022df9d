#include "game/GameControl.h"

#include <cmath>

#include "anim/GameAnimations.h"
#include "anim/SpriteAEExt.h"
#include "core/AppCore.h"
#include "core/ScreenSolution.h"
#include "engine/action/Action.h"
#include "engine/render/SpriteFrame.h"
#include "game/FoxSprite.h"
#include "game/GameBg.h"
#include "game/GameProfile.h"
#include "game/HoleBg.h"
#include "game/HunterSprite.h"
#include "game/TrapBg.h"
#include "gamescreen/GameLayer.h"
#include "ui/SceneEx.h"
#include "xml/XmlNode.h"
#include "xml/XmlParser.h"

using quorvane::AppCore;
using quorvane::MatrixElement;
using quorvane::ScreenSolution;
using quorvane::Utility;
using quorvane::XmlNode;

quorvane::SpriteManager GameControl::SpriteMng;

namespace {

const std::vector<quorvane::PointF> kNoPath;

constexpr const char* kTimerMove = "doSpriteMove";
constexpr const char* kTimerRules = "doUpdate";

// Idle actions by actor type; walk (1) is always last.
constexpr int kIdleFox[] = {6, 7, 3};
constexpr int kIdleDuck[] = {0, 5, 4, 1};
constexpr int kIdleRabbit[] = {0, 4, 1};
constexpr int kIdleWolf[] = {0, 8, 9, 1};
constexpr int kIdleBear[] = {0, 4, 3, 1};
constexpr int kIdleHunter[] = {0, 1, 11, 1};

constexpr const char* kDeathMarks[GameControl::kTypes] = {"f_die.psd", "d_die.psd", "r_die.psd",
                                                         "w_die.psd", "b_die.psd", "h_die.psd"};

float distance2(quorvane::PointF a, quorvane::PointF b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  return dx * dx + dy * dy;
}

float distance(quorvane::PointF a, quorvane::PointF b) { return std::sqrt(distance2(a, b)); }

// One axis of a movement step: lands exactly on the waypoint when near.
float axisStep(float delta, float step) {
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

}  // namespace

// --- creation and loading ------------------------------------------------------

GameControl* GameControl::create(GameLayer* screen) {
  auto* control = new GameControl();
  control->screen_ = screen;
  if (!control->init()) {
    delete control;
    return nullptr;
  }
  control->autorelease();
  return control;
}

GameControl::~GameControl() {
  delete profile_;
  for (engine::RefArray* list : {keepAlive_, sprites_, bullets_, navs_}) {
    if (list) list->release();
  }
}

bool GameControl::init() {
  if (!GameBase::init(SizeF(0, 0))) return false;
  profile_ = nullptr;
  keepAlive_ = engine::RefArray::create();
  sprites_ = engine::RefArray::create();
  bullets_ = engine::RefArray::create();
  navs_ = engine::RefArray::create();
  for (engine::RefArray* list : {keepAlive_, sprites_, bullets_, navs_}) list->retain();
  quorvane::loadGameAnimations(SpriteMng);
  return true;
}

bool GameControl::loadGame(int level, SizeF size) {
  if (map_) return false;  // one level per controller
  for (int& counter : counters_) counter = 0;
  coins_ = AppCore::Setting.coins();

  XmlNode* root = quorvane::XmlParser::parseFile(Utility::formatString("level/%02d.xml", level));
  if (!root) return false;

  delete profile_;
  profile_ = GameProfile::create(level);
  profile_->limitTotalTime(root->getAttrLong("totalTime", 0));
  profile_->limitItemTime(root->getAttrLong("itemTime", 0));
  profile_->targetDucks(root->getAttrInt("ducks", 0));
  profile_->targetRabbits(root->getAttrInt("rabbits", 0));
  profile_->targetWolfs(root->getAttrInt("wolfs", 0));
  profile_->targetBears(root->getAttrInt("bears", 0));
  profile_->targetHunters(root->getAttrInt("hunters", 0));
  downTotalTime_ = static_cast<float>(profile_->limitTotalTime());
  downItemTime_ = static_cast<float>(profile_->limitItemTime());
  for (int t = 1; t < kTypes; ++t) counters_[t] = profile_->targetOf(t);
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
    built = map->loadLevel(root);
  }
  if (built) {
    map_ = map;
    add(map_);
    setContentSize(map_->contentSize());
    built = buildActors(spriteNode);
  }
  delete root;
  if (!built) return false;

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
  const std::string& kind = node->name();
  GameSprite* actor = nullptr;
  if (kind == "fox") {
    actor = FoxSprite::create();
    if (actor) fox_ = actor;
  } else if (kind == "hunter") {
    actor = HunterSprite::create();
  } else {
    const int type = GameBg::kindOf(kind);
    if (type > 0) actor = GameSprite::create(type);
  }
  if (!actor) return nullptr;

  MatrixElement cell = GameBg::convertUI2GL(node->getAttrString("pos", "0,0").c_str());
  actor->setPosition(GameBg::getCenterCell(&cell));
  // Hundredths of a cell edge, multiplied in integers first.
  const int edge = GameBg::CellSize();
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

GameSprite* GameControl::actorAt(size_t index) const {
  return static_cast<GameSprite*>(sprites_->at(index));
}

bool GameControl::hasFox() const { return fox_ && sprites_->contains(fox_); }

quorvane::PointF GameControl::getFoxPostion() const { return fox_ ? fox_->position() : PointF(); }

MatrixElement GameControl::getFoxInMatrix() const {
  if (!fox_) return MatrixElement(0, 0);
  const PointF p = fox_->position();
  return GameBg::getMatrix(&p);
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
      AppCore::Sound.pause();
      break;
    case kPlaying:
      // Undo the pause of the actor nodes too, or they would stay paused.
      for (engine::Ref* r : *sprites_) {
        static_cast<GameSprite*>(r)->resume();
        static_cast<GameSprite*>(r)->doPlay();
      }
      AppCore::Sound.resume();
      break;
    case kStopped:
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
  engine::Node::setPosition(p);
  if (map_) refreshView();
}

void GameControl::setViewCenter(PointF p) {
  SizeF window = parent() ? parent()->contentSize() : SizeF();
  if (!parent() && map_) window = map_->getRcView().size;
  const SizeF mapSize = contentSize();
  PointF o(p.x - window.width * 0.5f, p.y - window.height * 0.5f);
  if (o.x < 0) o.x = 0;
  if (o.y < 0) o.y = 0;
  // After the first clamp: a map smaller than the window sits at its top right.
  if (o.x + window.width > mapSize.width) o.x = mapSize.width - window.width;
  if (o.y + window.height > mapSize.height) o.y = mapSize.height - window.height;
  setPosition(PointF(-o.x, -o.y));
  if (screen_) screen_->gameControlUpdatePosition();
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
    if (actor->available()) actor->setVisible(true);
  } else {
    actor->setVisible(false);
  }
}

// --- movement tick ----------------------------------------------------------------------

void GameControl::doSpriteMove(float dt) {
  engine::RefPtr<GameControl> self(this);
  const auto actors = snapshot(sprites_);
  for (auto it = actors.rbegin(); it != actors.rend(); ++it) {
    if (sprites_->contains(it->get())) spriteMove(dt, it->get());
  }
  std::vector<engine::RefPtr<engine::Sprite>> bullets;
  for (engine::Ref* r : *bullets_) bullets.emplace_back(static_cast<engine::Sprite*>(r));
  for (auto it = bullets.rbegin(); it != bullets.rend(); ++it) {
    if (bullets_->contains(it->get())) bulletColision(it->get());
  }
}

void GameControl::spriteMove(float dt, GameSprite* actor) {
  std::vector<PointF>& path = actor->path();
  if (path.empty()) {
    spriteMoveEnd(actor);
    return;
  }
  const PointF target = path.front();
  const PointF from = actor->position();
  const float dx = target.x - from.x;
  const float dy = target.y - from.y;
  if (dx == 0 && dy == 0) {
    path.erase(path.begin());
    spriteMove(dt, actor);
    return;
  }
  const float speed = actor->status() == GameSprite::kStateRun ? actor->velocityRun()
                                                               : actor->velocityWalk();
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
      if (actor->typeId() == GameSprite::kHunter && actor->prey()) {
        hunterShooting(static_cast<HunterSprite*>(actor));
        return;
      }
      actor->doPlayAnimation(GameSprite::kStateIdle, &kNoPath);
      eventGameSprite(actor, &idleEnd);
      return;
    case GameSprite::kStateRun:
      if (actor->typeId() == GameSprite::kFox || actor->typeId() == GameSprite::kRabbit) {
        applyHole(actor);
      }
      actor->doPlayAnimation(GameSprite::kStateIdle, &kNoPath);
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
    if (!levelEnded_) {
      findPrey();
      findEnemy();
      if (screen_) screen_->refreshInfo();
    }
  }
  keepAlive_->clear();
}

// True when the clocks or the win check ended the level.
bool GameControl::ruleTickClock(float dt) {
  if (noTarget_) {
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
    endLevel(true);
    return true;
  }
  if (tutorialStepShowing()) return false;
  for (float* clock : {&downTotalTime_, &downItemTime_}) {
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

// --- steering --------------------------------------------------------------------------------

void GameControl::touched(const PointF* point) {
  if (!point || !map_) return;
  const MatrixElement target = GameBg::getMatrix(point);
  if (!hasFox() || !fox_->available()) return;
  const PointF foxAt = fox_->position();
  const MatrixElement start = GameBg::getMatrix(&foxAt);
  const std::vector<MatrixElement> cells = map_->getPathValid(GameSprite::kFox, &start, &target);
  if (cells.size() < 2) {
    engine::Sprite* icon = engine::Sprite::createWithFrameName("icon_invalid.psd");
    if (!icon) return;
    icon->setScale(ScreenSolution::getScaleFitByStd() * 0.5f);
    icon->setPosition(GameBg::getCenterCell(&target));
    add(icon);
    icon->run(engine::act::sequence({engine::act::fadeTo(1.0f, 0),
                                     engine::act::call([this, icon] { removeInvalidPos(icon); })}));
    return;
  }
  createNav(cells);
  std::vector<PointF> waypoints;
  if (cells.size() > 2) waypoints.push_back(GameBg::getCenterCell(&cells[1]));
  waypoints.push_back(GameBg::getCenterCell(&target));
  // Back to the cell centre first, unless the fox is already nearer the goal.
  const PointF centre = GameBg::getCenterCell(&start);
  if (distance2(foxAt, waypoints.front()) > distance2(centre, waypoints.front())) {
    waypoints.insert(waypoints.begin(), centre);
  }
  fox_->doPlayAnimation(GameSprite::kStateRun, &waypoints);
}

void GameControl::removeInvalidPos(engine::Node* icon) {
  if (!icon) return;
  keepUntilFrameEnd(icon);
  icon->removeFromParent();
}

void GameControl::keepUntilFrameEnd(engine::Ref* object) {
  // Removed nodes last until the frame ends anyway; the scene's queue keeps
  // them for the scene's own release step as well.
  if (SceneEx* scene = SceneEx::currentScene()) scene->asynRelease(object);
}

// --- path markers -------------------------------------------------------------------------------

int GameControl::endTransform(const MatrixElement& before, const MatrixElement& target) {
  if (target.column < before.column) return 2;
  if (target.column > before.column) return 0;
  if (target.row < before.row) return 1;
  if (target.row > before.row) return 4;
  return 0;
}

int GameControl::cornerTransform(const MatrixElement& from, const MatrixElement& corner,
                                 const MatrixElement& to) {
  const bool secondUp = to.row > corner.row;
  const bool secondRight = to.column > corner.column;
  if (corner.column > from.column) return secondUp ? 1 : 0;
  if (corner.column < from.column) return secondUp ? 2 : 4;
  if (corner.row > from.row) return secondRight ? 4 : 0;
  return secondRight ? 2 : 1;
}

void GameControl::createNav(const MatrixElement& cell, int tag, int trans) {
  if (!map_) return;
  GameBgCell* bgCell = map_->getCell(&cell);
  if (!bgCell) return;
  const char* frame = tag == kNavLine ? "lineI.psd" : tag == kNavCorner ? "lineL.psd" : "lineO.psd";
  engine::Sprite* marker = engine::Sprite::createWithFrameName(frame);
  if (!marker) return;
  marker->setTag(tag);
  navs_->add(marker);
  bgCell->addBg(this, marker, trans, kNavZ);
}

void GameControl::createNav(const MatrixElement& from, const MatrixElement& to) {
  if (from.column == to.column) {
    const int step = to.row > from.row ? 1 : -1;
    for (int r = from.row + step; r != to.row && from.row != to.row; r += step) {
      createNav(MatrixElement(from.column, r), kNavLine, 1);
    }
  } else if (from.row == to.row) {
    const int step = to.column > from.column ? 1 : -1;
    for (int c = from.column + step; c != to.column; c += step) {
      createNav(MatrixElement(c, from.row), kNavLine, 0);
    }
  }
}

void GameControl::createNav(const std::vector<MatrixElement>& cells) {
  removeNav();
  if (cells.size() < 2) return;
  createNav(cells[0], cells[1]);
  if (cells.size() == 2) {
    createNav(cells[1], kNavEnd, endTransform(cells[0], cells[1]));
    return;
  }
  createNav(cells[1], kNavCorner, cornerTransform(cells[0], cells[1], cells[2]));
  createNav(cells[1], cells[2]);
  createNav(cells[2], kNavEnd, endTransform(cells[1], cells[2]));
}

void GameControl::removeNav(const MatrixElement& cell) {
  if (!map_) return;
  GameBgCell* bgCell = map_->getCell(&cell);
  if (!bgCell) return;
  for (int tag : {kNavEnd, kNavLine, kNavCorner}) {
    engine::Node* marker = bgCell->childByTag(tag);
    if (!marker) continue;
    navs_->remove(marker);
    bgCell->remove(marker);
  }
}

void GameControl::removeNav() {
  for (size_t i = navs_->count(); i-- > 0;) static_cast<engine::Node*>(navs_->at(i))->removeFromParent();
  navs_->clear();
}

// --- items --------------------------------------------------------------------------------------

bool GameControl::setFast() {
  if (!hasFox()) return false;
  fox_->velocityRun(fox_->velocityRun() * 1.2f);
  return true;
}

bool GameControl::setFoxHidden() {
  if (!hasFox()) return false;
  removeNav();
  fox_->doPlayAnimation(GameSprite::kStateIdle, &kNoPath);
  fox_->makeLurking();
  return true;
}

bool GameControl::setTimeExpand() {
  if (!hasFox() || (downTotalTime_ <= 0 && downItemTime_ <= 0)) return false;
  if (downTotalTime_ > 0) downTotalTime_ += 60;
  if (downItemTime_ > 0) downItemTime_ += 60;
  return true;
}

// --- animal behaviour -----------------------------------------------------------------------------

bool GameControl::preyValid(int hunterType, int otherType) {
  switch (hunterType) {
    case GameSprite::kWolf:
      return otherType >= GameSprite::kFox && otherType <= GameSprite::kRabbit;
    case GameSprite::kBear:
      return otherType >= GameSprite::kFox && otherType <= GameSprite::kHunter &&
             otherType != GameSprite::kBear;
    case GameSprite::kHunter:
      return otherType >= GameSprite::kFox && otherType < GameSprite::kHunter;
    default:
      return false;
  }
}

bool GameControl::enemyValid(int type, int otherType) {
  switch (type) {
    case GameSprite::kDuck:
    case GameSprite::kRabbit:
      return otherType == GameSprite::kFox || (otherType >= GameSprite::kWolf &&
                                               otherType <= GameSprite::kHunter);
    case GameSprite::kWolf:
      return otherType == GameSprite::kBear;
    case GameSprite::kHunter:
      return otherType == GameSprite::kWolf || otherType == GameSprite::kBear;
    default:
      return false;
  }
}

bool GameControl::senses(GameSprite* seeker, GameSprite* target) const {
  const float d = distance(seeker->position(), target->position());
  return d <= (target->hidden() ? seeker->noseRadius() : seeker->eyeRadius());
}

void GameControl::findPrey() {
  for (size_t i = sprites_->count(); i-- > 0;) findPrey(actorAt(i));
}

void GameControl::findPrey(GameSprite* actor) {
  if (actor == fox_ || !actor->available()) return;
  const int type = actor->typeId();
  if (type == GameSprite::kFox) return;
  if (type == GameSprite::kHunter && actor->status() == GameSprite::kStateShot) return;
  const bool isHunter = type == GameSprite::kHunter;
  const PointF p = actor->position();

  if (GameSprite* current = actor->prey(); current && senses(actor, current)) {
    const PointF q = current->position();
    const std::vector<PointF> path = map_->getPathValid(type, &p, &q);
    if (!path.empty()) {
      if (isHunter) {
        static_cast<HunterSprite*>(actor)->prey(current);
      } else {
        actor->prey(current, &path.front());
      }
      return;
    }
  }

  bool found = false;
  for (size_t i = sprites_->count(); i-- > 0;) {
    GameSprite* c = actorAt(i);
    if (!preyValid(type, c->typeId()) || !senses(actor, c)) continue;
    if (isHunter) {
      // Keeps scanning: the one nearest the front of the list stays.
      static_cast<HunterSprite*>(actor)->prey(c);
      found = true;
      continue;
    }
    const PointF q = c->position();
    const std::vector<PointF> path = map_->getPathValid(type, &p, &q);
    if (path.empty()) continue;
    actor->prey(c, &path.front());
    return;
  }
  if (!found) actor->prey(nullptr, nullptr);
}

void GameControl::findEnemy() {
  for (size_t i = sprites_->count(); i-- > 0;) {
    GameSprite* actor = actorAt(i);
    // A run under way is finished before anything new is decided.
    if (actor->status() == GameSprite::kStateRun && !actor->path().empty()) continue;
    findEnemy(actor);
  }
}

void GameControl::findEnemy(GameSprite* actor) {
  if (actor == fox_ || actor->typeId() == GameSprite::kFox || !actor->available()) return;
  const int type = actor->typeId();
  const bool isHunter = type == GameSprite::kHunter;
  const PointF p = actor->position();
  float best = actor->eyeRadius();
  GameSprite* chosen = nullptr;
  for (size_t i = sprites_->count(); i-- > 0;) {
    GameSprite* c = actorAt(i);
    if (!enemyValid(type, c->typeId())) continue;
    const float d = distance(p, c->position());
    if (!isHunter && !c->hidden()) {
      if (d < best) {
        chosen = c;
        best = d;
      }
    } else if (d < actor->noseRadius()) {
      chosen = c;
      best = d;
    }
  }
  if (!chosen) {
    if (actor->enemy()) actor->enemy(nullptr);
    return;
  }
  actor->enemy(chosen);
  std::vector<MatrixElement> open = getMatrixAllow(actor);
  // The way toward the enemy is no way out; on equal distances the later
  // neighbour counts as nearer.
  const PointF danger = chosen->position();
  long nearest = -1;
  float nearestDistance = 1000000.0f;
  for (size_t i = open.size(); i-- > 0;) {
    const float d2 = distance2(GameBg::getCenterCell(&open[i]), danger);
    if (d2 < nearestDistance) {
      nearest = static_cast<long>(i);
      nearestDistance = d2;
    }
  }
  if (nearest >= 0) open.erase(open.begin() + nearest);
  if (open.empty()) return;
  const MatrixElement& way = open[static_cast<size_t>(Utility::random(static_cast<long>(open.size())))];
  const PointF goal = GameBg::getCenterCell(&way);
  const std::vector<PointF> path = map_->getPathValid(type, &p, &goal);
  actor->doPlayAnimation(GameSprite::kStateRun, &path);
}

std::vector<MatrixElement> GameControl::getMatrixAllow(GameSprite* actor) const {
  std::vector<MatrixElement> open;
  if (!map_) return open;
  const PointF p = actor->position();
  const MatrixElement cell = GameBg::getMatrix(&p);
  const MatrixElement candidates[] = {{cell.column - 1, cell.row},
                                      {cell.column, cell.row - 1},
                                      {cell.column, cell.row + 1},
                                      {cell.column + 1, cell.row}};
  for (const MatrixElement& c : candidates) {
    if (map_->isOpen(actor->typeId(), c.column, c.row)) open.push_back(c);
  }
  return open;
}

std::vector<quorvane::PointF> GameControl::randomNewPosition(GameSprite* actor) const {
  const std::vector<MatrixElement> open = getMatrixAllow(actor);
  if (open.empty()) return {};
  const MatrixElement& next = open[static_cast<size_t>(Utility::random(static_cast<long>(open.size())))];
  const PointF p = actor->position();
  return {GameBg::getCenterCellByPos(&p), GameBg::getCenterCell(&next)};
}

void GameControl::randomGameSpriteState(GameSprite* actor, const int* list, int n) {
  if (!actor || !list || n <= 0) return;
  int state = list[Utility::random(n)];
  if (state == GameSprite::kStateWalk) {
    const std::vector<PointF> path = randomNewPosition(actor);
    if (!path.empty()) {
      actor->doPlayAnimation(GameSprite::kStateWalk, &path);
      return;
    }
    // Nowhere to go: one of the actions that stay in place.
    if (n < 2) return;
    state = list[Utility::random(n - 1)];
  }
  actor->doPlayAnimation(state, &kNoPath);
}

void GameControl::chooseIdle(GameSprite* actor) {
  const int state = actor->status();
  if (state == GameSprite::kStateWalk || state == GameSprite::kStateRun) return;
  switch (actor->typeId()) {
    case GameSprite::kFox:
      actor->doPlayAnimation(kIdleFox[Utility::random(3)]);
      return;
    case GameSprite::kDuck:
      randomGameSpriteState(actor, kIdleDuck, 4);
      return;
    case GameSprite::kRabbit:
      randomGameSpriteState(actor, kIdleRabbit, 3);
      return;
    case GameSprite::kWolf:
      randomGameSpriteState(actor, kIdleWolf, 4);
      return;
    case GameSprite::kBear:
      randomGameSpriteState(actor, kIdleBear, 4);
      return;
    case GameSprite::kHunter:
      if (state == GameSprite::kStateShot) {
        actor->doPlayAnimation(GameSprite::kStateIdle);
      } else if (actor->prey()) {
        hunterShooting(static_cast<HunterSprite*>(actor));
      } else {
        randomGameSpriteState(actor, kIdleHunter, 4);
      }
      return;
    default:
      return;
  }
}

// --- encounters -------------------------------------------------------------------------------------

void GameControl::checkCollision() {
  const size_t n = sprites_->count();
  std::vector<int> marks(n, 0);
  for (size_t k = 0; k < n; ++k) {
    GameSprite* actor = actorAt(k);
    const int type = actor->typeId();
    const bool attacks = type == GameSprite::kFox || type == GameSprite::kWolf ||
                         type == GameSprite::kBear;
    if (marks[k] == 0 && attacks && checkCollision(actor, marks.data())) marks[k] = 1;
  }
  for (size_t j = n; j-- > 0;) {
    if (marks[j] != 2) continue;
    GameSprite* victim = actorAt(j);
    removeGameSprite(victim->enemy(), victim);
    // Once the level has ended nothing more counts in this tick.
    if (levelEnded_) return;
  }
}

bool GameControl::checkCollision(GameSprite* attacker, int* marks) {
  const float power = static_cast<float>(static_cast<int>(attacker->power()));
  const quorvane::RectF reach = attacker->getBoundRect();
  GameSprite* victim = nullptr;
  size_t victimIndex = 0;
  for (size_t i = sprites_->count(); i-- > 0;) {
    GameSprite* c = actorAt(i);
    if (c == attacker || !c->available()) continue;
    if (c->getBoundRect().intersects(reach) && power >= c->power()) {
      victim = c;
      victimIndex = i;
      break;
    }
  }
  if (!victim) return false;

  attacker->doPlayAnimation(GameSprite::kStateIdle, &kNoPath);
  attacker->setAvailable(false);
  if (attacker == fox_) removeNav();
  marks[victimIndex] = 2;
  victim->enemy(attacker);
  victim->setAvailable(false);
  victim->doPlayAnimation(GameSprite::kStateNone, &kNoPath);

  quorvane::AEAnime* smoke = SpriteMng.getAnime(ScreenSolution::getImgStd("smoke.aep.sprite").c_str());
  SpriteAEExt* cloud = smoke ? SpriteAEExt::create(smoke, 3.0f) : nullptr;
  if (cloud) {
    const PointF a = attacker->position();
    const PointF v = victim->position();
    cloud->setPosition(PointF((a.x + v.x) * 0.5f, (a.y + v.y) * 0.5f));
    cloud->setScale(ScreenSolution::getScaleFitByDesign() * 0.7f);
    cloud->setAnchor({0.5f, 0.35f});
    cloud->doPlay();
    cloud->objAttach(attacker);
    cloud->setListener(this, quorvane::callbackND(&GameControl::collisionEnd));
    add(cloud, 1);
  } else {
    // Without the cloud's art nothing would ever bring the attacker back.
    attacker->setAvailable(true);
  }
  AppCore::Sound.playEffect("sound/fight.mp3", false);
  return true;
}

void GameControl::collisionEnd(engine::Node* node, void* data) {
  auto* cloud = static_cast<SpriteAEExt*>(node);
  if (!cloud || cloud->parent() != this) return;
  auto* attacker = static_cast<GameSprite*>(cloud->objAttach());
  cloud->objAttach(nullptr);
  if (attacker && sprites_->contains(attacker)) {
    attacker->setPosition(cloud->position());
    attacker->setAvailable(true);
  }
  keepAlive_->add(cloud);
  cloud->removeFromParent();
}

// --- events of the actors -----------------------------------------------------------------------------

void GameControl::eventGameSprite(engine::Node* node, void* data) {
  if (!node || !data) return;
  auto* actor = static_cast<GameSprite*>(node);
  if (!sprites_->contains(actor)) return;
  switch (*static_cast<int*>(data)) {
    case GameSprite::kEventCellChanged:
      handleCellChange(actor);
      return;
    case GameSprite::kEventAnimationEnd:
      chooseIdle(actor);
      return;
    default:
      return;
  }
}

void GameControl::handleCellChange(GameSprite* actor) {
  if (!map_) return;
  const MatrixElement cell = actor->positionMatrix();
  if (actor == fox_) removeNav(cell);
  const bool cover = (map_->gridValue(actor->typeId(), cell.column, cell.row) & 2) != 0;
  if (cover != actor->hidden()) actor->hidden(cover);

  engine::RefArray* specials = map_->specialBg();
  for (size_t i = specials->count(); i-- > 0;) {
    auto* trap = dynamic_cast<TrapBg*>(specials->at(i));
    if (!trap || !trap->available() || !trap->cellAt()->equal(cell)) continue;
    trap->available(false);
    dieGameSprite(actor);
    return;
  }
}

void GameControl::applyHole(GameSprite* actor) {
  if (!map_) return;
  const PointF p = actor->position();
  const MatrixElement cell = GameBg::getMatrix(&p);
  engine::RefArray* specials = map_->specialBg();
  for (size_t i = specials->count(); i-- > 0;) {
    auto* hole = dynamic_cast<HoleBg*>(specials->at(i));
    if (!hole || !hole->cellAt()->equal(cell)) continue;
    actor->setPosition(GameBg::getCenterCell(hole->link()));
  }
  if (fox_) setViewCenter(fox_->position());
}

// --- shots ---------------------------------------------------------------------------------------------

void GameControl::hunterShooting(HunterSprite* hunter) {
  if (!hunter || !hunter->prey()) return;
  const float edge = static_cast<float>(GameBg::CellSize());
  hunter->focus2Prey();
  hunter->doPlayAnimation(GameSprite::kStateShot);
  const PointF at = hunter->position();
  const float side = hunter->scaleX() > 0 ? -0.5f : 0.5f;
  const PointF start(at.x + edge * side, at.y + edge * 0.3f);

  engine::Sprite* bullet = engine::Sprite::createWithFrameName("bullet.psd");
  if (!bullet) return;
  bullet->setAnchor({0.5f, 0.5f});
  bullet->setPosition(start);
  bullet->setScale(ScreenSolution::getScaleFitByDesign() * 0.7f);
  add(bullet);
  bullets_->add(bullet);

  // Six cell edges toward where the prey is now, whether or not it stays.
  const PointF toward = hunter->prey()->position() - start;
  const float length = toward.length();
  const PointF end = length > 0 ? start + toward * (6.0f * edge / length) : start;
  bullet->run(engine::act::sequence(
      {engine::act::moveTo(1.5f, end), engine::act::call([this, bullet] { bulletMoveEnd(bullet); })}));
}

void GameControl::bulletMoveEnd(engine::Sprite* bullet) {
  if (!bullet) return;
  engine::RefPtr<engine::Sprite> keep(bullet);
  bullet->stopAllActions();
  bullets_->remove(bullet);
  bullet->removeFromParent();
}

bool GameControl::bulletColision(engine::Sprite* bullet) {
  const quorvane::RectF box = bullet->boundingBox();
  for (size_t i = sprites_->count(); i-- > 0;) {
    GameSprite* actor = actorAt(i);
    if (!actor->getBoundRect().intersects(box)) continue;
    engine::RefPtr<engine::Sprite> keep(bullet);
    dieGameSprite(actor);
    bulletMoveEnd(bullet);
    return true;
  }
  return false;
}

// --- deaths, removals and rewards -----------------------------------------------------------------------

void GameControl::dieGameSprite(GameSprite* actor) {
  if (!actor || !sprites_->contains(actor)) return;
  actor->setVisible(false);
  const PointF at = actor->position();
  const PointF spot = GameBg::getCenterCellByPos(&at);
  const float scale = ScreenSolution::getScaleFitByDesign() * 0.7f;
  const int type = actor->typeId();
  if (type >= 0 && type < kTypes) {
    if (engine::Sprite* mark = engine::Sprite::createWithFrameName(kDeathMarks[type])) {
      mark->setAnchor({0.5f, 0.35f});
      mark->setScale(scale);
      mark->setPosition(spot);
      add(mark, 0);
    }
  }
  if (auto* flies = SpriteMng.createSpriteAE(ScreenSolution::getImgStd("flies.aep.sprite").c_str())) {
    flies->setAnchor({0.5f, 0.35f});
    flies->setScale(scale);
    flies->setPosition(spot);
    flies->doPlay();
    add(flies, 0);
  }
  removeGameSprite(nullptr, actor);
}

long GameControl::rewardOf(int type, bool latestLevel) {
  switch (type) {
    case GameSprite::kDuck:
    case GameSprite::kRabbit:
      return latestLevel ? 200 : 60;
    case GameSprite::kWolf:
      return latestLevel ? 400 : 140;
    case GameSprite::kBear:
      return latestLevel ? 600 : 200;
    case GameSprite::kHunter:
      return latestLevel ? 1000 : 300;
    default:
      return 0;
  }
}

bool GameControl::isLatestCompletedLevel() const {
  engine::RefArray* done = AppCore::Setting.levelModels();
  return profile_ && done && static_cast<long>(done->count()) == profile_->level();
}

void GameControl::removeGameSprite(GameSprite* killer, GameSprite* victim) {
  if (!victim || !sprites_->contains(victim)) return;
  engine::RefPtr<GameSprite> keep(victim);

  bool caught = false;
  if (killer && killer == fox_ && sprites_->contains(killer)) {
    caught = true;
    if (downItemTime_ > 0 && profile_) downItemTime_ = static_cast<float>(profile_->limitItemTime());
  } else if (fox_ && victim->prey() == fox_) {
    // Whatever ends an animal that hunted the fox, the fox is credited.
    caught = true;
  }
  const int type = victim->typeId();
  if (caught && victim != fox_ && type > 0 && type < kTypes) {
    counters_[type] -= 1;
    coins_ += rewardOf(type, isLatestCompletedLevel());
  }
  if (!noTarget_) checkAvailableAnimal(victim);

  removePrey(victim);
  removeEnemy(victim);
  victim->prey(nullptr, nullptr);
  victim->enemy(nullptr);
  victim->stopSoundRun();
  // A cloud still carrying the victim must not bring it back.
  for (engine::Node* child : children()) {
    if (auto* cloud = dynamic_cast<SpriteAEExt*>(child); cloud && cloud->objAttach() == victim) {
      cloud->objAttach(nullptr);
    }
  }
  keepUntilFrameEnd(victim);
  sprites_->remove(victim);
  victim->removeFromParent();

  if (victim == fox_) {
    fox_ = nullptr;
    endLevel(false);
  }
}

void GameControl::removePrey(GameSprite* victim) {
  for (size_t i = sprites_->count(); i-- > 0;) {
    GameSprite* actor = actorAt(i);
    if (actor != victim && actor->prey() == victim) actor->prey(nullptr, nullptr);
  }
}

void GameControl::removeEnemy(GameSprite* victim) {
  for (size_t i = sprites_->count(); i-- > 0;) {
    GameSprite* actor = actorAt(i);
    if (actor != victim && actor->enemy() == victim) actor->enemy(nullptr);
  }
}

void GameControl::checkAvailableAnimal() { checkAvailableAnimal(nullptr); }

void GameControl::checkAvailableAnimal(GameSprite* leaving) {
  if (invalidShown_ || levelEnded_ || !profile_) return;
  int need[kTypes];
  for (int t = 0; t < kTypes; ++t) need[t] = counters_[t];
  for (engine::Ref* r : *sprites_) {
    auto* actor = static_cast<GameSprite*>(r);
    if (actor == leaving) continue;
    const int type = actor->typeId();
    if (type >= 0 && type < kTypes && profile_->targetOf(type) > 0) --need[type];
  }
  for (int t = kTypes - 1; t >= 0; --t) {
    if (need[t] <= 0) continue;
    invalidShown_ = true;
    if (screen_) screen_->showMsgGameInvalidDialog();
    return;
  }
}
