// The play controller: fights on contact, the actors' events (cells, cover,
// traps, holes), the hunters' shots, deaths, removals and the coins.
#include <algorithm>

#include "anim/SpriteAEExt.h"
#include "core/AppCore.h"
#include "core/ScreenSolution.h"
#include "engine/action/Action.h"
#include "game/GameBg.h"
#include "game/GameControl.h"
#include "game/GameControlParts.h"
#include "game/GameProfile.h"
#include "game/GameRules.h"
#include "game/HoleBg.h"
#include "game/HunterSprite.h"
#include "game/PlayListener.h"
#include "game/TrapBg.h"

using quorvane::AppCore;
using quorvane::MatrixElement;
using quorvane::ScreenSolution;

// --- encounters -------------------------------------------------------------------------------------

void GameControl::checkCollision() {
  const size_t n = sprites_->count();
  // Marks of this tick: 1 fought as the attacker, 2 taken. Levels hold up
  // to the validator's actor limit, so the heap is a fallback only.
  constexpr size_t kInlineMarks = LevelValidator::kMaxActors;
  int inlineMarks[kInlineMarks];
  std::vector<int> heapMarks;
  int* marks = inlineMarks;
  if (n > kInlineMarks) {
    heapMarks.resize(n);
    marks = heapMarks.data();
  }
  // The inline array starts uninitialised, and the loop below reads each mark before anything else
  // sets it.
  std::fill(marks, marks + n, 0);
  const KindTable& kinds = GameRules::kinds();
  // Nothing is removed in this pass: the marks are matched to actors by their place in the list,
  // which has to hold until all fights are found.
  for (size_t k = 0; k < n; ++k) {
    GameSprite* actor = actorAt(k);
    // One under a fight cloud cannot be struck, so it strikes nobody either.
    if (marks[k] == 0 && kinds.attacks(actor->typeId()) && actor->available() && checkCollision(actor, marks)) marks[k] = 1;
  }
  // Runs from the end because each removal shortens the list; the places below it keep matching
  // their marks.
  for (size_t j = n; j-- > 0;) {
    if (marks[j] != 2) continue;
    GameSprite* victim = actorAt(j);
    // The enemy was set to the attacker when the victim was struck, which is how the killer gets
    // from the first pass to this one.
    removeGameSprite(victim->enemy(), victim);
    // Once the level has ended nothing more counts in this tick.
    if (levelEnded_) return;
  }
}

bool GameControl::checkCollision(GameSprite* attacker, int* marks) {
  // The attacker's power is cut to a whole number, the victim's is not. At 2.6 it strikes as 2 and
  // beats a 2.0 but not a 2.5. Equal power wins for the one that attacks.
  const float power = static_cast<float>(static_cast<int>(attacker->power()));
  const quorvane::RectF reach = attacker->getBoundRect();
  GameSprite* victim = nullptr;
  size_t victimIndex = 0;
  for (size_t i = sprites_->count(); i-- > 0;) {
    GameSprite* c = actorAt(i);
    if (c == attacker || !c->available()) continue;
    // Contact and power decide, not preyValid. Of several actors in reach, the one nearest the end
    // of the list is taken.
    if (c->getBoundRect().intersects(reach) && power >= c->power()) {
      victim = c;
      victimIndex = i;
      break;
    }
  }
  if (!victim) return false;

  attacker->doPlayAnimation(GameSprite::kStateIdle, &gamecontrol::noPath());
  // The attacker sits out, neither striking nor being struck in a fight, until collisionEnd makes
  // it available again.
  attacker->setAvailable(false);
  if (attacker == fox_) removeNav();
  marks[victimIndex] = 2;
  victim->enemy(attacker);
  victim->setAvailable(false);
  victim->doPlayAnimation(GameSprite::kStateNone, &gamecontrol::noPath());

  quorvane::AEAnime* smoke = SpriteMng.getAnime(ScreenSolution::getImgStd("smoke.aep.sprite").c_str());
  SpriteAEExt* cloud = smoke ? SpriteAEExt::create(smoke, 3.0f) : nullptr;
  if (cloud) {
    const PointF a = attacker->position();
    const PointF v = victim->position();
    cloud->setPosition(PointF((a.x + v.x) * 0.5f, (a.y + v.y) * 0.5f));
    cloud->setScale(ScreenSolution::getScaleFitByDesign() * 0.7f);
    cloud->setAnchor({0.5f, 0.35f});
    cloud->doPlay();
    // The cloud carries the attacker to collisionEnd, which has no other way to know whom to bring
    // back.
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

void GameControl::collisionEnd(engine::Node* node, void* /*data*/) {
  auto* cloud = static_cast<SpriteAEExt*>(node);
  // A cloud that has already left the controller is ignored, so a repeated event does nothing.
  if (!cloud || cloud->parent() != this) return;
  auto* attacker = static_cast<GameSprite*>(cloud->objAttach());
  cloud->objAttach(nullptr);
  // The attacker may have died under the cloud, for example from a bullet, and must not come back
  // then. Otherwise it reappears midway between the two fighters.
  if (attacker && attacker->inPlay()) {
    attacker->setPosition(cloud->position());
    attacker->setAvailable(true);
  }
  // This is called by the cloud itself, so a reference is kept before its parent lets go of it.
  keepAlive_->add(cloud);
  cloud->removeFromParent();
}

// --- events of the actors -----------------------------------------------------------------------------

void GameControl::eventGameSprite(engine::Node* node, void* data) {
  if (!node || !data) return;
  auto* actor = static_cast<GameSprite*>(node);
  // An actor that has been removed may still send an event; it must not act on the level any more.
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
  // The fox clears the markers of its path cell by cell as it enters them.
  if (actor == fox_) removeNav(cell);
  // The grid is asked for this actor's type, so the cover bit can differ between kinds on the same
  // cell.
  const bool cover = (map_->gridValue(actor->typeId(), cell.column, cell.row) & LevelSchema::kGridCover) != 0;
  if (cover != actor->hidden()) actor->hidden(cover);

  engine::RefArray* specials = map_->specialBg();
  for (size_t i = specials->count(); i-- > 0;) {
    auto* trap = dynamic_cast<TrapBg*>(specials->at(i));
    if (!trap || !trap->available() || !trap->cellAt()->equal(cell)) continue;
    // The trap is spent before the death is handled, so it takes one actor only. The actor is out
    // of the list afterwards, hence the return.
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
    // The cell was worked out before the move and is not refreshed, so the hole at the other end
    // does not send the actor straight back.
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
  // A positive scaleX puts the start half a cell toward smaller x, a negative one toward larger x.
  // With an edge of 40 the bullet starts 20 to the side and 12 added to y.
  const float side = hunter->scaleX() > 0 ? -0.5f : 0.5f;
  const PointF start(at.x + edge * side, at.y + edge * 0.3f);

  engine::Sprite* bullet = engine::Sprite::createWithFrameName("bullet.psd");
  // Without the art the hunter still plays its shot, but nothing flies.
  if (!bullet) return;
  bullet->setAnchor({0.5f, 0.5f});
  bullet->setPosition(start);
  bullet->setScale(ScreenSolution::getScaleFitByDesign() * 0.7f);
  add(bullet);
  bullets_->add(bullet);

  // Six cell edges toward where the prey is now, whether or not it stays.
  const PointF toward = hunter->prey()->position() - start;
  const float length = toward.length();
  // With an edge of 40 and the prey 80 away, the offset is multiplied by 240 / 80 = 3, so the
  // flight ends 240 from the start. Every full flight covers six edges in 1.5 seconds, whatever
  // the distance to the prey. A zero length would divide by zero, so the bullet then stays where
  // it is.
  const PointF end = length > 0 ? start + toward * (6.0f * edge / length) : start;
  bullet->run(engine::act::sequence(
      {engine::act::moveTo(1.5f, end), engine::act::call([this, bullet] { bulletMoveEnd(bullet); })}));
}

void GameControl::bulletMoveEnd(engine::Sprite* bullet) {
  if (!bullet) return;
  // The list and the parent both give up the bullet below, so this reference keeps it alive to the
  // end of the method.
  engine::RefPtr<engine::Sprite> keep(bullet);
  // After an early hit this also cancels the pending call at the end of the flight, which holds a
  // bare pointer to the bullet.
  bullet->stopAllActions();
  bullets_->remove(bullet);
  bullet->removeFromParent();
}

bool GameControl::bulletColision(engine::Sprite* bullet) {
  const quorvane::RectF box = bullet->boundingBox();
  // Any actor the bullet touches can be hit, not only the prey it was aimed at, and one bullet
  // takes one actor. After true the bullet is out of play.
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
  if (GameRules::isKind(type)) {
    const std::string& frame = GameRules::kinds().row(type).deathMark;
    if (engine::Sprite* mark = engine::Sprite::createWithFrameName(frame.c_str())) {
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
  // There is no killer here, so the fox gets the credit only if the victim was hunting it.
  removeGameSprite(nullptr, actor);
}

long GameControl::rewardOf(int type, bool latestLevel) { return GameRules::rewardOf(type, latestLevel); }

bool GameControl::isLatestCompletedLevel() const {
  engine::RefArray* done = AppCore::Setting.levelModels();
  // With three completed levels, level 3 is the latest; levels 1, 2 and 4 are not.
  return profile_ && done && static_cast<long>(done->count()) == profile_->level();
}

void GameControl::removeGameSprite(GameSprite* killer, GameSprite* victim) {
  if (!victim || !sprites_->contains(victim)) return;
  // The removals below drop the references of the list and of the parent while the victim is still
  // in use.
  engine::RefPtr<GameSprite> keep(victim);

  bool caught = false;
  if (killer && killer == fox_ && sprites_->contains(killer)) {
    caught = true;
    // A catch by the fox itself refills the item clock, but only while it is running; one at zero
    // is not restarted. The credit in the other branch leaves the clock alone.
    if (downItemTime_ > 0 && profile_) downItemTime_ = static_cast<float>(profile_->limitItemTime());
  } else if (fox_ && victim->prey() == fox_) {
    // Whatever ends an animal that hunted the fox, the fox is credited.
    caught = true;
  }
  const int type = victim->typeId();
  if (caught && victim != fox_ && GameRules::isKind(type) && !GameRules::kinds().isFox(type)) {
    counters_[type] -= 1;
    coins_ += rewardOf(type, isLatestCompletedLevel());
  }
  // Comes after the counter was lowered and while the victim is still listed, which is why the
  // victim is passed along to be left out.
  if (!noTarget_) checkAvailableAnimal(victim);

  // Whoever hunts or flees the victim gives it up, and a cloud still
  // carrying it reads it as gone.
  victim->leavePlay();
  victim->prey(nullptr, nullptr);
  victim->enemy(nullptr);
  victim->stopSoundRun();
  keepUntilFrameEnd(victim);
  sprites_->remove(victim);
  victim->removeFromParent();

  if (victim == fox_) {
    // fox_ is cleared first, so nothing run by the end of the level can reach the removed fox.
    fox_ = nullptr;
    endLevel(false);
  }
}

void GameControl::checkAvailableAnimal() { checkAvailableAnimal(nullptr); }

void GameControl::checkAvailableAnimal(GameSprite* leaving) {
  if (invalidShown_ || levelEnded_ || !profile_) return;
  // What is still to catch, less the animals left in play. With two to catch and two present, a
  // catch by the fox leaves 1 - 1 = 0 and play goes on. If something else kills one, 2 - 1 = 1 is
  // missing and the level can no longer be won.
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
    // Set before the screen is told, so the message comes once per controller however many more
    // animals are lost.
    invalidShown_ = true;
    if (screen_) screen_->showMsgGameInvalidDialog();
    return;
  }
}
