#pragma once
// Actions change a node over time. They are made by the factory functions of
// `engine::act`, autoreleased, and run with Node::run.
#include <functional>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
 public:
  int tag() const { return tag_; }
  void setTag(int t) { tag_ = t; }
  Node* target() const { return target_; }

  virtual void start(Node* target) { target_ = target; }
  // Advances by dt seconds.
  virtual void step(float dt) = 0;
  virtual bool done() const = 0;
  virtual void stop() { target_ = nullptr; }
  virtual float duration() const { return 0; }
  // A fresh copy that can run on another node (autoreleased).
  virtual Action* clone() const = 0;

 protected:
  // The tag first: it fills the room the base leaves before the pointer.
  int tag_ = -1;
  Node* target_ = nullptr;  // not retained: the node owns its actions
};

// An action with a duration, driven through update(progress 0..1).
class TimedAction : public Action {
 public:
  void start(Node* target) override;
  void step(float dt) override;
  bool done() const override { return elapsed_ >= duration_; }
  float duration() const override { return duration_; }
  // Sets the node's state at progress t (0 = start, 1 = end).
  virtual void update(float t) = 0;

 protected:
  explicit TimedAction(float duration) : duration_(duration) {}
  float duration_;
  float elapsed_ = 0;
  bool first_ = true;
};

namespace act {

Action* moveTo(float seconds, Vec2 to);
Action* moveBy(float seconds, Vec2 delta);
Action* scaleTo(float seconds, float s);
Action* scaleTo(float seconds, float sx, float sy);
Action* fadeTo(float seconds, uint8_t opacity);
Action* fadeIn(float seconds);   // to 255
Action* fadeOut(float seconds);  // to 0
Action* tintTo(float seconds, Color3 color);
Action* delay(float seconds);
Action* call(std::function<void()> fn);
// Runs one after another; a sequence's duration is the sum.
Action* sequence(std::vector<Action*> steps);
// Runs all at once; done when the longest is.
Action* together(std::vector<Action*> parts);
Action* repeat(Action* inner, int times);
Action* forever(Action* inner);
// Elastic ease out of a timed action, overshooting and settling.
Action* elasticOut(Action* inner, float period = 0.3f);

}  // namespace act
}  // namespace engine
