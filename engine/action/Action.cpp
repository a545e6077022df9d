/*
 * Changes a node's position, scale, opacity or colour over time, waits, or runs a function once.
 * The act functions build the actions, with negative durations raised to 0. Start must come before
 * stepping, since it resets the clock and records the values the node has at that moment. Each
 * timed step then turns elapsed time into progress from 0 to 1 and hands it to the subclass's
 * update, which writes to the node.
 */
#include "engine/action/Action.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

void TimedAction::start(Node* target) {
  Action::start(target);
  elapsed_ = 0;
  first_ = true;
}

// Without a target the clock stands still. Progress is capped at 1, so a long last frame lands on
// the end value: with a duration of 0.5 and steps of 0.2, update gets 0.4, 0.8, then 1. A zero
// duration skips the division and finishes on the first step.
void TimedAction::step(float dt) {
  if (!target_) return;
  first_ = false;
  elapsed_ += dt;
  update(duration_ > 0 ? std::min(1.0f, elapsed_ / duration_) : 1.0f);
}

namespace {

float lerp(float a, float b, float t) { return a + (b - a) * t; }

// Rounds to nearest instead of truncating: 255 to 0 at 0.5 gives 127.5, stored as 128. The clamp
// keeps the cast within a byte.
uint8_t lerpByte(uint8_t a, uint8_t b, float t) {
  return static_cast<uint8_t>(std::lround(std::clamp(lerp(a, b, t), 0.0f, 255.0f)));
}

class MoveTo : public TimedAction {
 public:
  MoveTo(float d, Vec2 to) : TimedAction(d), to_(to) {}
  void start(Node* target) override {
    TimedAction::start(target);
    from_ = target ? target->position() : Vec2{};
  }
  void update(float t) override {
    if (target_) target_->setPosition(lerp(from_.x, to_.x, t), lerp(from_.y, to_.y, t));
  }
  // Copies only the constructor arguments; the starting position is read afresh when the clone is
  // started.
  Action* clone() const override { return makeRef<MoveTo>(duration_, to_); }

 private:
  Vec2 to_;
  Vec2 from_;
};

// Moves by the change in progress since the last update, so it adds up with
// other movements of the same node.
class MoveBy : public TimedAction {
 public:
  MoveBy(float d, Vec2 delta) : TimedAction(d), delta_(delta) {}
  void start(Node* target) override {
    TimedAction::start(target);
    last_ = 0;
  }
  void update(float t) override {
    if (!target_) return;
    // With a delta of 100 and progress going from 0.25 to 0.6, this step adds 35. The shares sum
    // to the whole delta once progress reaches 1.
    target_->setPosition(target_->position() + delta_ * (t - last_));
    last_ = t;
  }
  Action* clone() const override { return makeRef<MoveBy>(duration_, delta_); }

 private:
  Vec2 delta_;
  float last_ = 0;
};

class ScaleTo : public TimedAction {
 public:
  ScaleTo(float d, float sx, float sy) : TimedAction(d), toX_(sx), toY_(sy) {}
  void start(Node* target) override {
    TimedAction::start(target);
    if (!target) return;
    fromX_ = target->scaleX();
    fromY_ = target->scaleY();
  }
  void update(float t) override {
    if (target_) target_->setScale(lerp(fromX_, toX_, t), lerp(fromY_, toY_, t));
  }
  Action* clone() const override { return makeRef<ScaleTo>(duration_, toX_, toY_); }

 private:
  float toX_, toY_;
  float fromX_ = 1, fromY_ = 1;
};

class FadeTo : public TimedAction {
 public:
  FadeTo(float d, uint8_t to) : TimedAction(d), to_(to) {}
  void start(Node* target) override {
    TimedAction::start(target);
    from_ = target ? target->opacity() : 255;
  }
  void update(float t) override {
    if (target_) target_->setOpacity(lerpByte(from_, to_, t));
  }
  Action* clone() const override { return makeRef<FadeTo>(duration_, to_); }

 private:
  uint8_t to_;
  uint8_t from_ = 255;
};

class TintTo : public TimedAction {
 public:
  TintTo(float d, Color3 to) : TimedAction(d), to_(to) {}
  void start(Node* target) override {
    TimedAction::start(target);
    from_ = target ? target->color() : Color3{};
  }
  void update(float t) override {
    if (!target_) return;
    target_->setColor({lerpByte(from_.r, to_.r, t), lerpByte(from_.g, to_.g, t),
                       lerpByte(from_.b, to_.b, t)});
  }
  Action* clone() const override { return makeRef<TintTo>(duration_, to_); }

 private:
  Color3 to_;
  Color3 from_;
};

class Delay : public TimedAction {
 public:
  explicit Delay(float d) : TimedAction(d) {}
  // Nothing to change on the node; the time counted in step is the whole effect.
  void update(float) override {}
  Action* clone() const override { return makeRef<Delay>(duration_); }
};

// Instant: runs its function on the first step.
class Call : public Action {
 public:
  explicit Call(std::function<void()> fn) : fn_(std::move(fn)) {}
  void start(Node* target) override {
    Action::start(target);
    done_ = false;
  }
  void step(float) override {
    if (done_ || !target_) return;
    // Set before the call, so that a nested step from inside the function returns at once instead
    // of running it again.
    done_ = true;
    if (fn_) fn_();
  }
  bool done() const override { return done_; }
  Action* clone() const override { return makeRef<Call>(fn_); }

 private:
  std::function<void()> fn_;
  bool done_ = false;
};

// NaN also becomes 0, because std::max keeps its first argument when the comparison is false.
float nonNegative(float s) { return std::max(0.0f, s); }

}  // namespace

namespace act {

Action* moveTo(float seconds, Vec2 to) { return makeRef<MoveTo>(nonNegative(seconds), to); }
Action* moveBy(float seconds, Vec2 delta) { return makeRef<MoveBy>(nonNegative(seconds), delta); }
Action* scaleTo(float seconds, float s) { return scaleTo(seconds, s, s); }
Action* scaleTo(float seconds, float sx, float sy) {
  return makeRef<ScaleTo>(nonNegative(seconds), sx, sy);
}
Action* fadeTo(float seconds, uint8_t opacity) {
  return makeRef<FadeTo>(nonNegative(seconds), opacity);
}
// Fades from the node's current opacity, not from 0, so a node already at 255 shows no change.
Action* fadeIn(float seconds) { return fadeTo(seconds, 255); }
Action* fadeOut(float seconds) { return fadeTo(seconds, 0); }
Action* tintTo(float seconds, Color3 color) {
  return makeRef<TintTo>(nonNegative(seconds), color);
}
Action* delay(float seconds) { return makeRef<Delay>(nonNegative(seconds)); }
Action* call(std::function<void()> fn) { return makeRef<Call>(std::move(fn)); }

}  // namespace act
}  // namespace engine
