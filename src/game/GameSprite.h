#pragma once
// An actor on the map: one animated sprite per state, its kind, speeds,
// senses and power, its waypoints, the cell under it, its running sound,
// speech bubbles, cover and availability. The play controller decides;
// the actor reports cell changes (105) and finished animations (101).
#include <optional>
#include <vector>

#include "anim/SpriteAE.h"
#include "core/Listener.h"
#include "core/Utility.h"
#include "engine/scene/Sprite.h"
#include "game/GameRules.h"
#include "game/MatrixElement.h"

class GameSprite : public engine::Sprite {
 public:
  using PointF = quorvane::PointF;
  using RectF = quorvane::RectF;

  // Actor kinds (type ids) and states, as the rules name them.
  static constexpr int kFox = GameRules::kFox;
  static constexpr int kDuck = GameRules::kDuck;
  static constexpr int kRabbit = GameRules::kRabbit;
  static constexpr int kWolf = GameRules::kWolf;
  static constexpr int kBear = GameRules::kBear;
  static constexpr int kHunter = GameRules::kHunter;
  static constexpr int kStateNone = GameRules::kStateNone;
  static constexpr int kStateIdle = GameRules::kStateIdle;
  static constexpr int kStateWalk = GameRules::kStateWalk;
  static constexpr int kStateRun = GameRules::kStateRun;
  static constexpr int kStateHowl = GameRules::kStateHowl;
  static constexpr int kStateShot = GameRules::kStateShot;
  // States run from 0 to kStateFidget.
  static constexpr int kStateCount = GameRules::kStateFidget + 1;
  // Listener event codes.
  static constexpr int kEventCellChanged = 105;
  static constexpr int kEventAnimationEnd = 101;

  static GameSprite* create(int typeId);  // autoreleased, or null
  ~GameSprite() override;

  // --- own virtual operations, in this order --------------------------------
  // The cycle-end listener of every animation; data points at its cycle count.
  virtual void doPlayAnimationEnd(engine::Node* animation, void* data);
  virtual void showComment(const char* iconFrame);
  virtual void showCommentEnd(engine::Node* bubble);
  using engine::Sprite::init;
  virtual bool init(int typeId);
  virtual void doPlay();
  virtual void doPause();
  // The actor it hunts, or null once that one has left play.
  GameSprite* prey() const { return linked(prey_); }
  // Chases p toward target (run), or with null gives up the current prey.
  virtual void prey(GameSprite* p, const PointF* target);
  // Runs on toward target after the prey it has (prey(prey(), target)
  // without asking again whom it hunts).
  void keepChasing(const PointF* target) {
    // Running there already is the usual answer of a tick: nothing to redo.
    const bool runningThere = target && !cover_ && current_ && current_ == animations_[kStateRun] &&
                              status_ == kStateRun && path_.size() == 1 && path_.front() == *target;
    if (!runningThere) doPlayAnimation(kStateRun, target);
  }
  virtual void enemy(GameSprite* e);

  // Does nothing when the cache has no such document, or for a state
  // outside 0..kStateCount-1.
  void addAnimationAE(const char* fileName, int state);

  // --- properties -------------------------------------------------------------
  int typeId() const { return typeId_; }
  int status() const { return status_; }
  void setStatusNone() { status_ = kStateNone; }
  quorvane::MatrixElement positionMatrix() const { return positionMatrix_; }
  // Waypoints in map coordinates; the first is the next target.
  std::vector<PointF>& path() { return path_; }
  unsigned soundRunId() const { return soundRunId_; }
  quorvane::SpriteAE* currentAnimation() const { return current_; }
  quorvane::SpriteAE* animation(int state) const;
  engine::Sprite* coverSprite() const { return cover_; }

  float velocityWalk() const { return velocityWalk_; }
  void velocityWalk(float v);  // also retimes the walk animation
  float velocityRun() const { return velocityRun_; }
  void velocityRun(float v);  // also retimes the run animation
  float eyeRadius() const { return eyeRadius_; }
  void eyeRadius(float r) { eyeRadius_ = r; }
  float noseRadius() const { return noseRadius_; }
  void noseRadius(float r) { noseRadius_ = r; }
  float power() const { return power_; }
  void power(float p) { power_ = p; }
  float halfWidth() const { return halfWidth_; }
  float halfHeight() const { return halfHeight_; }

  bool hidden() const { return hidden_; }
  void hidden(bool h);
  bool available() const { return available_; }
  void setAvailable(bool a);

  // The actor it flees from, or null once that one has left play.
  GameSprite* enemy() const { return linked(enemy_); }
  // False once the controller took it off the map; links to it read as null.
  bool inPlay() const { return inPlay_; }
  // Takes it off the map: whoever still hunts it gives it up and whoever
  // flees it forgets it, there and then.
  void leavePlay();
  // Remembers that `other` now links to this actor, to tell it on leaving.
  void linkedBy(GameSprite* other);

  // The last first step asked toward a prey. Asked again from the same spot
  // toward the same spot, the map gives the same answer (it never changes
  // during a level), so the rule tick keeps it instead of asking again.
  struct ChaseStep {
    PointF from;
    PointF to;
    PointF step;
    bool found = false;
    bool known = false;
  };
  ChaseStep& chaseStep() { return chaseStep_; }

  // Replaces the listener; it gets (this actor, pointer to the event code).
  void listener(engine::Node* target, quorvane::CallBackND callback);

  // --- geometry -----------------------------------------------------------------
  // Moves the actor and reports a change of cell with 105.
  void setPosition(PointF p) override;
  void setPosition(float x, float y) { setPosition(PointF(x, y)); }
  // Inline: the rule tick tests every attacker against every actor.
  RectF getBoundRect() const {
    const PointF p = position();
    return {p.x - halfWidth_, p.y - halfHeight_, 2 * halfWidth_, 2 * halfHeight_};
  }
  RectF getBoundRectMax() const;

  // --- animation and effects ---------------------------------------------------
  void doPlayAnimation(int state);
  // Copies the waypoints (null empties the path), then changes state.
  void doPlayAnimation(int state, const std::vector<PointF>* waypoints);
  // The one point (null empties the path), then changes state.
  void doPlayAnimation(int state, const PointF* target);
  void releasePath() { path_.clear(); }
  void makeLurking();
  void stopSoundRun();

 protected:
  GameSprite() = default;
  friend struct engine::NodeFactory;

  static GameSprite* linked(const engine::WeakRef<GameSprite>& link) {
    GameSprite* other = link.get();
    return other && other->inPlay_ ? other : nullptr;
  }
  void notify(int code);
  void addAnimation(quorvane::AEAnime* anime, int state);
  // The looping running sound of the kind for the current cover, or "".
  const char* runSoundFile() const;
  void startSoundRun();

  unsigned soundRunId_ = 0;
  int status_ = kStateNone;
  std::vector<PointF> path_;
  quorvane::SpriteAE* current_ = nullptr;              // a child
  quorvane::SpriteAE* animations_[kStateCount] = {};  // children, by state
  engine::Sprite* cover_ = nullptr;                    // a child while lurking
  quorvane::MatrixElement positionMatrix_;
  int typeId_ = 0;
  float velocityWalk_ = 0;
  float velocityRun_ = 0;
  float eyeRadius_ = 0;
  float noseRadius_ = 0;
  float power_ = 0;
  float halfWidth_ = 0;
  float halfHeight_ = 0;
  bool hidden_ = false;
  bool available_ = true;
  std::optional<quorvane::Listener> listener_;  // held in place
  bool inPlay_ = true;
  ChaseStep chaseStep_;
  engine::WeakRef<GameSprite> prey_;
  engine::WeakRef<GameSprite> enemy_;
  // Those that took this actor as prey or enemy, each once, in that order.
  std::vector<engine::WeakRef<GameSprite>> linkedBy_;
};
