/*
 * Runs an actor as a set of child animations, one per state, with just the current one visible. A
 * change of animation goes through doPlayAnimation(int), which also ends cover, switches the
 * running loop and plays the state's sounds; the overloads with waypoints fill path_ first. Cycle
 * ends arrive in doPlayAnimationEnd and moves in setPosition, and both reach the one listener
 * through notify. Prey and enemy are weak links, with linkedBy_ as their reverse, so that
 * leavePlay can tell the actors that hold them.
 */
#include "game/GameSprite.h"

#include <algorithm>

#include "core/AppCore.h"
#include "core/ScreenSolution.h"
#include "engine/action/Action.h"
#include "game/GameBg.h"
#include "game/GameControl.h"

using quorvane::AppCore;
using quorvane::ScreenSolution;
using quorvane::SpriteAE;

namespace {

const ActorKind& kindRow(int typeId) { return GameRules::kinds().row(typeId); }

// The documents of a kind's animations, in row order (null where the cache
// has none), found once for as long as the cache, the artwork folder and
// the kind table stay as they were: every actor of a level asks again.
struct KindDocuments {
  unsigned revision = 0;
  unsigned kindsRevision = 0;
  std::string folder;
  std::vector<quorvane::AEAnime*> anime;
};

// typeId indexes the static array unchecked, so it must have passed isKind, as init sees to. The
// returned reference points into that array, and a later call for the same kind may refill it.
const KindDocuments& kindDocuments(int typeId, const ActorKind& kind) {
  static KindDocuments kinds[GameRules::kMaxKinds];
  KindDocuments& found = kinds[typeId];
  const quorvane::SpriteManager& cache = GameControl::SpriteMng;
  std::string folder = ScreenSolution::getImgStd("");
  // The size test matters to init, which indexes anime by the row's animations and would run past
  // the end of a shorter list.
  if (found.revision == cache.revision() && found.kindsRevision == actorkinds::revision() &&
      found.folder == folder && found.anime.size() == kind.animations.size()) {
    return found;
  }
  found.anime.clear();
  for (const KindAnimation& a : kind.animations) {
    found.anime.push_back(cache.getAnime(ScreenSolution::getImgStd(a.file).c_str()));
  }
  found.revision = cache.revision();
  found.kindsRevision = actorkinds::revision();
  found.folder = std::move(folder);
  return found;
}

// Opacity of the actor node, and the factor its animations draw with.
constexpr uint8_t kOpacityHidden = 100;
constexpr uint8_t kOpacityShown = 254;

constexpr float kBubbleGrowTime = 0.1f;
constexpr float kBubbleShowTime = 1.0f;

}  // namespace

GameSprite* GameSprite::create(int typeId) { return engine::makeNode<GameSprite>(typeId); }

// The running loop is known to the sound system by its id alone, so it has to be stopped here or
// it would outlast the actor.
GameSprite::~GameSprite() {
  path_.clear();
  stopSoundRun();
}

// The kind is checked before its row and documents are read, and typeId_ is set before the first
// doPlayAnimation, which looks up the kind's sounds by it.
bool GameSprite::init(int typeId) {
  if (!GameRules::isKind(typeId) || !engine::Sprite::init()) return false;
  const float s = ScreenSolution::getScaleFitByDesign() * 0.7f;
  typeId_ = typeId;
  const ActorKind& kind = kindRow(typeId);
  const KindDocuments& documents = kindDocuments(typeId, kind);
  for (size_t i = 0; i < kind.animations.size(); ++i) {
    if (documents.anime[i]) addAnimation(documents.anime[i], kind.animations[i].state);
  }
  // The half sizes take the same scale as the node, because getBoundRect uses them as they are, in
  // map units.
  halfWidth_ = kind.halfWidth * s;
  halfHeight_ = kind.halfHeight * s;
  setScale(s);
  doPlayAnimation(kStateIdle);
  return true;
}

void GameSprite::addAnimationAE(const char* fileName, int state) {
  const std::string name = ScreenSolution::getImgStd(fileName);
  addAnimation(GameControl::SpriteMng.getAnime(name.c_str()), state);
}

void GameSprite::addAnimation(quorvane::AEAnime* anime, int state) {
  if (!anime || state < 0 || state >= kStateCount) return;
  SpriteAE* animation = SpriteAE::createAE(anime, anime->duration());
  if (!animation) return;
  animation->setVisible(false);
  animation->setPosition(0, 0);
  // The actor stands on the point 35 % up its stage.
  animation->setAnchor({0.5f, 0.35f});
  animation->setListener(this, quorvane::callbackND(&GameSprite::doPlayAnimationEnd));
  // The tag carries the state: doPlayAnimation compares it with the state asked for, and
  // doPlayAnimationEnd reads from it what has finished.
  animation->setTag(state);
  if (SpriteAE* old = this->animation(state)) {
    // Removal may free the old child, so current_ must let go of it first. With current_ null,
    // asking for the same state again starts the new animation instead of returning early.
    if (current_ == old) current_ = nullptr;
    old->removeFromParent();
  }
  animations_[state] = animation;
  add(animation);
}

SpriteAE* GameSprite::animation(int state) const {
  return state >= 0 && state < kStateCount ? animations_[state] : nullptr;
}

// --- properties --------------------------------------------------------------

void GameSprite::velocityWalk(float v) {
  // With a cell of 40 and a speed of 80 the walk lasts 40 / 80 * 0.5 = 0.25 seconds. Only an
  // animation already added is retimed, so the speed has to be set after init.
  velocityWalk_ = v;
  // A whole walk run covers half a cell at walk speed.
  if (SpriteAE* walk = animation(kStateWalk)) walk->setDuration(static_cast<float>(GameBg::CellSize()) / v * 0.5f);
}

void GameSprite::velocityRun(float v) {
  velocityRun_ = v;
  // A whole run covers a third of a cell at run speed.
  if (SpriteAE* run = animation(kStateRun)) run->setDuration(static_cast<float>(GameBg::CellSize()) / v / 3.0f);
}

void GameSprite::hidden(bool h) {
  if (h == hidden_) return;
  hidden_ = h;
  setOpacity(h ? kOpacityHidden : kOpacityShown);
  // The animations take a factor relative to the shown opacity: 100 / 254, about 0.39, under cover
  // and 1 in the open.
  const float factor = h ? static_cast<float>(kOpacityHidden) / kOpacityShown : 1.0f;
  for (SpriteAE* animation : animations_) {
    if (animation) animation->opacityParent(factor);
  }
  // Some kinds (the fox) sound different under cover.
  if (!kindRow(typeId_).runSoundCovered.empty() && soundRunId_ != 0) {
    // hidden_ has already changed, so the restarted loop picks the file for the new cover.
    stopSoundRun();
    if (available_) startSoundRun();
  }
}

void GameSprite::setAvailable(bool a) {
  available_ = a;
  setVisible(a);
  if (!a) {
    if (current_) current_->pause();
    // The id stays, so the sound comes back with the actor.
    if (soundRunId_ != 0) AppCore::Sound.stopEffect(soundRunId_);
    return;
  }
  if (current_) current_->resume();
  // A nonzero id here means the loop was on when the actor went away; startSoundRun replaces it
  // with a new one.
  if (current_ && current_ == animation(kStateRun) && soundRunId_ != 0) startSoundRun();
}

void GameSprite::listener(engine::Node* target, quorvane::CallBackND callback) {
  listener_.reset();
  listener_.emplace(target, callback);
}

// The code is passed as the address of this parameter, so a listener must read it during the call
// and not keep the pointer.
void GameSprite::notify(int code) {
  if (listener_) listener_->doCallBackND(this, &code);
}

// --- geometry ------------------------------------------------------------------

void GameSprite::setPosition(PointF p) {
  engine::Node::setPosition(p);
  const quorvane::MatrixElement cell = GameBg::getMatrix(&p);
  if (cell.equal(positionMatrix_)) return;
  // The new cell is stored before the report, so a listener that asks for positionMatrix() gets
  // the cell just entered.
  positionMatrix_ = cell;
  notify(kEventCellChanged);
}

// Same centre as getBoundRect but twice its width and height: half sizes of 10 and 15 give 40 by
// 60 instead of 20 by 30.
GameSprite::RectF GameSprite::getBoundRectMax() const {
  const PointF p = position();
  return {p.x - 2 * halfWidth_, p.y - 2 * halfHeight_, 4 * halfWidth_, 4 * halfHeight_};
}

// --- states ----------------------------------------------------------------------

void GameSprite::doPlayAnimation(int state) {
  // Walking or running out of cover ends the lurking.
  if ((state == kStateWalk || state == kStateRun) && cover_) {
    cover_->removeFromParent();
    cover_ = nullptr;
    hidden(false);
  }
  // The animation already on plays on from where it is, and no sound starts again. The status is
  // still written, since setStatusNone changes it without touching the animation.
  if (current_ && current_->tag() == state) {
    status_ = state;
    return;
  }
  if (current_) {
    current_->doStop();
    current_->setVisible(false);
  }
  status_ = state;
  // Without an animation for the state the actor shows nothing, and the
  // next state change starts afresh.
  current_ = animation(state);
  if (current_) {
    current_->setVisible(true);
    current_->doPlay();
  }
  // Reached only when the animation really changes, so an actor told again to run keeps its loop
  // without a restart.
  if (available_ && state == kStateRun) {
    startSoundRun();
  } else {
    stopSoundRun();
  }
  if (!available_) return;
  for (const KindSound& sound : kindRow(typeId_).stateSounds) {
    if (sound.state == state) AppCore::Sound.playEffect(sound.file.c_str());
  }
}

// The path is replaced even when the state is already playing, so a runner can be redirected
// without restarting its animation. waypoints must not be this actor's own path_, which is emptied
// before the copy.
void GameSprite::doPlayAnimation(int state, const std::vector<PointF>* waypoints) {
  path_.clear();
  if (waypoints) path_ = *waypoints;
  doPlayAnimation(state);
}

void GameSprite::doPlayAnimation(int state, const PointF* target) {
  path_.clear();
  if (target) path_.push_back(*target);
  doPlayAnimation(state);
}

void GameSprite::doPlayAnimationEnd(engine::Node* node, void* data) {
  auto* finished = dynamic_cast<SpriteAE*>(node);
  if (!finished || !data) return;
  const int cycles = *static_cast<int*>(data);
  // Cycles before the animation's loop count are not an end yet and are not reported.
  if (cycles < finished->countLoop()) return;
  const int state = finished->tag();
  if (state == kStateWalk || state == kStateRun) {
    // Walk and run report their own state number, not kEventAnimationEnd, and only once no
    // waypoint is left; until then their cycles end silently.
    if (path_.empty()) notify(state);
    return;
  }
  // Idle keeps going for two cycles before it counts as finished.
  if (state == kStateIdle && cycles <= 2) {
    // Idle is normally still current, so this returns early and the animation simply goes on.
    // Counts 1 and 2 stop here; a count of 3 reaches the notify below.
    doPlayAnimation(kStateIdle);
    return;
  }
  notify(kEventAnimationEnd);
}

void GameSprite::doPlay() {
  if (current_) current_->doPlay();
}

void GameSprite::doPause() {
  if (current_) current_->doPause();
}

// --- sounds ------------------------------------------------------------------------

const char* GameSprite::runSoundFile() const {
  const ActorKind& kind = kindRow(typeId_);
  // A kind without a covered sound keeps its ordinary one while hidden.
  if (hidden_ && !kind.runSoundCovered.empty()) return kind.runSoundCovered.c_str();
  return kind.runSound.c_str();
}

void GameSprite::startSoundRun() {
  // Never two running loops at once.
  stopSoundRun();
  const char* file = runSoundFile();
  // A kind with an empty file name runs silently, and the id stays 0.
  if (*file) soundRunId_ = AppCore::Sound.playEffect(file, true);
}

void GameSprite::stopSoundRun() {
  if (soundRunId_ == 0) return;
  AppCore::Sound.stopEffect(soundRunId_);
  soundRunId_ = 0;
}

// --- cover, chasing, bubbles ---------------------------------------------------------

void GameSprite::makeLurking() {
  hidden(true);
  if (cover_) return;
  cover_ = engine::Sprite::createWithFrameName("tree_hidden.psd");
  if (!cover_) return;
  const engine::Size size = contentSize();
  cover_->setPosition(size.width * 0.5f, size.height * 0.5f);
  // The cover inherits the actor's scale, which holds the design factor, so that factor is divided
  // out. With 3 for std and 2 for design the cover gets 1.5, and under the actor's 2 * 0.7 it
  // shows at 3 * 0.7 = 2.1.
  cover_->setScale(ScreenSolution::getScaleFitByStd() / ScreenSolution::getScaleFitByDesign());
  add(cover_, -1);
}

void GameSprite::prey(GameSprite* p, const PointF* target) {
  if (p) {
    // The bubble and the reverse link belong to a new prey only; the same prey again just renews
    // the run toward target.
    if (p != prey()) {
      showComment("c_res.psd");
      prey_ = p;
      p->linkedBy(this);
    }
    doPlayAnimation(kStateRun, target);
    return;
  }
  if (!prey()) return;
  // This overload leaves path_ alone, so the actor keeps the waypoints of the chase while it
  // walks.
  doPlayAnimation(kStateWalk);
  prey_.reset();
  showComment("c_gian.psd");
}

void GameSprite::enemy(GameSprite* e) {
  // Setting the same enemy again, or null when there is none, shows no bubble, so this can be
  // called repeatedly.
  if (e == enemy()) return;
  showComment(e ? "c_bacham.psd" : "c_cam.psd");
  enemy_ = e;
  if (e) e->linkedBy(this);
}

void GameSprite::linkedBy(GameSprite* other) {
  for (const engine::WeakRef<GameSprite>& known : linkedBy_) {
    if (known.get() == other) return;
  }
  // Those freed since are dropped, so the list stays as long as the level's cast.
  linkedBy_.erase(std::remove_if(linkedBy_.begin(), linkedBy_.end(),
                                 [](const engine::WeakRef<GameSprite>& w) { return w.expired(); }),
                  linkedBy_.end());
  linkedBy_.emplace_back(other);
}

void GameSprite::leavePlay() {
  if (!inPlay_) return;
  inPlay_ = false;
  // Strong references keep these actors alive while they react, and the separate list allows
  // linkedBy_ to be cleared beforehand.
  std::vector<engine::RefPtr<GameSprite>> told;
  for (const engine::WeakRef<GameSprite>& w : linkedBy_) {
    if (GameSprite* other = w.get(); other && other->inPlay_) told.emplace_back(other);
  }
  linkedBy_.clear();
  // Their links read null now; each gives up what it had of this actor.
  for (const engine::RefPtr<GameSprite>& other : told) {
    // Giving up a prey or enemy does not remove the entry in linkedBy_, so the link itself is
    // checked. It is read directly because prey() already answers null for an actor out of play.
    if (other->prey_.get() == this) {
      other->prey_.reset();
      other->doPlayAnimation(kStateWalk);
      other->showComment("c_gian.psd");
    }
  }
  for (const engine::RefPtr<GameSprite>& other : told) {
    if (other->enemy_.get() == this) {
      other->enemy_.reset();
      other->showComment("c_cam.psd");
    }
  }
}

void GameSprite::showComment(const char* iconFrame) {
  engine::Sprite* bubble = engine::Sprite::createWithFrameName("c.psd");
  if (!bubble) return;
  bubble->setAnchor({0.5f, 0.5f});
  bubble->setPosition(60, 60);
  add(bubble);
  if (engine::Sprite* icon = iconFrame ? engine::Sprite::createWithFrameName(iconFrame) : nullptr) {
    icon->setAnchor({0.5f, 0.5f});
    const engine::Size size = bubble->contentSize();
    icon->setPosition(size.width * 0.5f, size.height * 0.5f);
    bubble->add(icon);
  }
  // The bubble grows from a tenth to full size in 0.1 seconds, stays for 1 second and is then
  // removed. A further comment in that time adds its own bubble and leaves this one.
  bubble->setScale(0.1f);
  bubble->run(engine::act::sequence({engine::act::scaleTo(kBubbleGrowTime, 1.0f),
                                     engine::act::delay(kBubbleShowTime),
                                     engine::act::call([this, bubble] { showCommentEnd(bubble); })}));
}

void GameSprite::showCommentEnd(engine::Node* bubble) {
  if (bubble && bubble->parent() == this) remove(bubble);
}
