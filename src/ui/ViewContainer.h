#pragma once
// A free-scrolling window over its children: the finger drags the content,
// and after release it glides on and slows down.
#include "core/Utility.h"
#include "engine/scene/Layer.h"

class ViewContainer : public engine::Layer {
 public:
  static constexpr float kDeceleration = 500.0f;

  static ViewContainer* create(quorvane::SizeF size);
  ~ViewContainer() override;

  using engine::Layer::init;
  virtual bool init(quorvane::SizeF size);
  virtual void doSchedule(float dt);

  void registTouchHandle(bool on);
  // Origin (0,0) and the full extent of the laid-out content.
  void setViewRect(quorvane::RectF rect) { viewRect_ = rect; }
  quorvane::RectF viewRect() const { return viewRect_; }
  // False when the step rounds to nothing on both axes.
  bool move(float dx, float dy);

  bool onTouchBegan(const engine::Touch& touch) override;
  void onTouchMoved(const engine::Touch& touch) override;
  void onTouchEnded(const engine::Touch& touch) override;

  quorvane::PointF velocity() const { return velocity_; }
  bool released() const { return released_; }
  bool tracking() const { return tracking_; }

  // Seconds on the game's frame clock, so a gesture's speed is measured in
  // game time.
  static double now();

 protected:
  ViewContainer() = default;
  friend struct engine::NodeFactory;

 private:
  float deceleration_ = kDeceleration;
  bool released_ = false;
  bool tracking_ = false;
  quorvane::PointF trackedAt_;  // the tracked touch's current window position
  quorvane::PointF lastPoint_;
  double lastTime_ = 0;
  quorvane::PointF velocity_;
  quorvane::RectF viewRect_;
};
