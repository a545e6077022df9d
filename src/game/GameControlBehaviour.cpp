// The play controller: animal behaviour (hunting, fleeing, wandering and the
// idle actions).
#include "core/Utility.h"
#include "game/GameBg.h"
#include "game/GameControl.h"
#include "game/GameControlParts.h"
#include "game/GameRules.h"
#include "game/HunterSprite.h"

using quorvane::MatrixElement;
using quorvane::Utility;

namespace {

// The first step of the way from p toward q for the actor, or false.
bool firstStepToward(const GameBg& map, GameSprite* actor, quorvane::PointF p, quorvane::PointF q,
                     quorvane::PointF* step) {
  // The last answer is kept on the actor and stands while both points are exactly the same, so the
  // map is searched again only after one of the two has moved. A failed search is remembered as
  // well.
  GameSprite::ChaseStep& memo = actor->chaseStep();
  if (!memo.known || !(memo.from == p) || !(memo.to == q)) {
    memo.found = map.firstStepValid(actor->typeId(), &p, &q, &memo.step);
    memo.from = p;
    memo.to = q;
    memo.known = true;
  }
  *step = memo.step;
  // The step is copied out even after a failed search, so the caller must test the result before
  // using it.
  return memo.found;
}

}  // namespace

// --- animal behaviour -----------------------------------------------------------------------------

bool GameControl::preyValid(int hunterType, int otherType) {
  return GameRules::preyValid(hunterType, otherType);
}

bool GameControl::enemyValid(int type, int otherType) { return GameRules::enemyValid(type, otherType); }

bool GameControl::senses(GameSprite* seeker, GameSprite* target) const {
  const float d = gamecontrol::distance(seeker->position(), target->position());
  // A target in cover is noticed by smell only, one in the open by sight only. A distance equal to
  // the radius still counts.
  return d <= (target->hidden() ? seeker->noseRadius() : seeker->eyeRadius());
}

void GameControl::findPrey() {
  for (size_t i = sprites_->count(); i-- > 0;) findPrey(actorAt(i));
}

void GameControl::findPrey(GameSprite* actor) {
  if (actor == fox_ || !actor->available()) return;
  const int type = actor->typeId();
  const KindTable& kinds = GameRules::kinds();
  if (kinds.isFox(type)) return;
  const bool isHunter = kinds.isHunter(type);
  // During the shot the hunter keeps the prey it has; chooseIdle moves it on to idle when the
  // shot's animation ends.
  if (isHunter && actor->status() == GameSprite::kStateShot) return;
  const PointF p = actor->position();

  GameSprite* const current = actor->prey();
  if (current && senses(actor, current)) {
    const PointF q = current->position();
    PointF step;
    // The present prey is kept as long as it is sensed and can be reached, even when another is
    // closer. Failing either test leads to the full scan below.
    if (firstStepToward(*map_, actor, p, q, &step)) {
      // A hunter keeps aiming as it was; the others run on toward it.
      if (!isHunter) actor->keepChasing(&step);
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
    PointF step;
    // A candidate that is sensed but cannot be reached is passed over. The first reachable one
    // from the end of the list is taken, not the nearest.
    if (!firstStepToward(*map_, actor, p, q, &step)) continue;
    actor->prey(c, &step);
    return;
  }
  // Nobody new: give up the one it had (none had, nothing to give up).
  if (!found && current) actor->prey(nullptr, nullptr);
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
  const int type = actor->typeId();
  const KindTable& kinds = GameRules::kinds();
  if (actor == fox_ || kinds.isFox(type) || !actor->available()) return;
  const bool isHunter = kinds.isHunter(type);
  const PointF p = actor->position();
  // Starts at the sight radius, so a visible enemy must be strictly inside it and closer than the
  // best so far.
  float best = actor->eyeRadius();
  GameSprite* chosen = nullptr;
  for (size_t i = sprites_->count(); i-- > 0;) {
    GameSprite* c = actorAt(i);
    if (!enemyValid(type, c->typeId())) continue;
    const float d = gamecontrol::distance(p, c->position());
    // Hidden enemies, and every enemy of a hunter, are tested against the smell radius alone. Such
    // a hit replaces the earlier choice, and its distance becomes the one a later visible enemy
    // has to beat.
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
  // Stays -1 when no neighbour is open. For an animal at column 3, row 3 and an enemy at column 5,
  // row 3, the squared distances in cells are 1 for the right neighbour, 9 for the left and 5 for
  // the other two. The right one is dropped and the flight goes to one of the other three.
  long nearest = -1;
  float nearestDistance = 1000000.0f;
  for (size_t i = open.size(); i-- > 0;) {
    const float d2 = gamecontrol::distance2(GameBg::getCenterCell(&open[i]), danger);
    if (d2 < nearestDistance) {
      nearest = static_cast<long>(i);
      nearestDistance = d2;
    }
  }
  if (nearest >= 0) open.erase(open.begin() + nearest);
  // With a single open neighbour nothing is left here, and the actor carries on as it was with its
  // enemy set.
  if (open.empty()) return;
  const MatrixElement& way = open[static_cast<size_t>(Utility::random(static_cast<long>(open.size())))];
  const PointF goal = GameBg::getCenterCell(&way);
  const std::vector<PointF> path = map_->getPathValid(type, &p, &goal);
  // While this path has waypoints left, findEnemy() skips the actor, so the flight is not decided
  // anew on each tick.
  actor->doPlayAnimation(GameSprite::kStateRun, &path);
}

std::vector<MatrixElement> GameControl::getMatrixAllow(GameSprite* actor) const {
  std::vector<MatrixElement> open;
  if (!map_) return open;
  const PointF p = actor->position();
  const MatrixElement cell = GameBg::getMatrix(&p);
  // The order matters to findEnemy, which drops the later of two equally near cells: on a tie
  // between row - 1 and row + 1, row + 1 goes.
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
  // The centre of the actor's own cell comes first, so an actor standing off centre lines up
  // before it crosses to the neighbour. An empty result means there is nowhere to walk.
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
    // The draw leaves out the last entry only, so a list has to end with the walk for this to give
    // an action in place. With three entries it picks from the first two.
    state = list[Utility::random(n - 1)];
  }
  actor->doPlayAnimation(state, &gamecontrol::noPath());
}

void GameControl::chooseIdle(GameSprite* actor) {
  const int state = actor->status();
  // An animation that ends during a walk or a run decides nothing, so the movement is not cut
  // short.
  if (state == GameSprite::kStateWalk || state == GameSprite::kStateRun) return;
  const int type = actor->typeId();
  const KindTable& kinds = GameRules::kinds();
  if (!kinds.isKind(type)) return;
  const std::vector<int>& idle = kinds.row(type).idle;
  const int n = static_cast<int>(idle.size());
  switch (kinds.classOf(type)) {
    case ActorClass::kFox:
      // The fox is drawn straight from its row and gets no wander path, unlike the other classes.
      actor->doPlayAnimation(idle[static_cast<size_t>(Utility::random(n))]);
      return;
    case ActorClass::kHunter:
      // A shot is followed by one idle animation before the next choice, so a hunter that keeps
      // its prey alternates between shooting and standing.
      if (state == GameSprite::kStateShot) {
        actor->doPlayAnimation(GameSprite::kStateIdle);
      } else if (actor->prey()) {
        hunterShooting(static_cast<HunterSprite*>(actor));
      } else {
        randomGameSpriteState(actor, idle.data(), n);
      }
      return;
    default:
      randomGameSpriteState(actor, idle.data(), n);
      return;
  }
}
