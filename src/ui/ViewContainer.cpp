/*
 * Scrolls by shifting the children and keeping the total shift in the origin of viewRect_. Touch
 * handlers move the content and note where the finger is; the timer samples the speed while the
 * finger is down, and after release it glides on from the last sample. Dragging and gliding both
 * go through move(), which keeps the shift within the extent given to setViewRect.
 */
#include "ui/ViewContainer.h"

#include "engine/core/Director.h"
#include "engine/input/Touch.h"

using quorvane::PointF;
using quorvane::Utility;

ViewContainer* ViewContainer::create(quorvane::SizeF size) {
  return engine::makeNode<ViewContainer>(size);
}

ViewContainer::~ViewContainer() = default;

double ViewContainer::now() { return engine::Director::get().time(); }

bool ViewContainer::init(quorvane::SizeF size) {
  if (!engine::Layer::init()) return false;
  setName("scroll");  // its rows pass the edges by design
  deceleration_ = kDeceleration;
  released_ = false;
  setContentSize(size);
  schedule("ViewContainer.doSchedule", [this](float dt) { doSchedule(dt); }, 0.001f);
  return true;
}

void ViewContainer::registTouchHandle(bool on) {
  if (on == touchEnabled()) return;
  // Not swallowing: it takes touches anywhere, and the buttons below still
  // need theirs.
  setTouchEnabled(on, false);
}

bool ViewContainer::onTouchBegan(const engine::Touch& touch) {
  tracking_ = true;
  trackedAt_ = touch.location;
  lastTime_ = now();
  lastPoint_ = touch.location;
  // Clearing the flag and the speed lets a new touch stop a glide that is still running.
  released_ = false;
  velocity_ = {0, 0};
  return true;
}

void ViewContainer::onTouchMoved(const engine::Touch& touch) {
  if (!tracking_) return;
  trackedAt_ = touch.location;
  const PointF delta = touch.location - touch.previous;
  move(delta.x, delta.y);
}

void ViewContainer::onTouchEnded(const engine::Touch& /*touch*/) {
  if (!tracking_) return;
  tracking_ = false;
  released_ = true;
}

bool ViewContainer::move(float dx, float dy) {
  const int stepX = Utility::round(dx);
  const int stepY = Utility::round(dy);
  if (stepX == 0 && stepY == 0) return false;

  const quorvane::SizeF window = contentSize();
  const PointF origin = viewRect_.origin;
  const quorvane::SizeF content = viewRect_.size;
  // Horizontally the offset runs from 0 down to W - cw, vertically from 0 up
  // to ch - H; content smaller than the window stays at 0.
  float nx = origin.x + static_cast<float>(stepX);
  // In a window 300 wide with 500 of content, an nx of -230 becomes -200. With 200 of content it
  // becomes 100 and the next check brings it to 0, so the two checks must stay in this order.
  if (nx + content.width < window.width) nx = window.width - content.width;
  if (nx > 0) nx = 0;
  float ny = origin.y + static_cast<float>(stepY);
  if (ny + window.height > content.height) ny = content.height - window.height;
  if (ny < 0) ny = 0;

  // The children get the step that is left after clamping, not the requested one, so they stay in
  // line with the stored origin.
  const PointF applied{nx - origin.x, ny - origin.y};
  // At an edge nothing moves, yet the result is true: false is kept for steps that round to zero.
  if (applied.x == 0 && applied.y == 0) return true;
  viewRect_.origin = {nx, ny};
  const std::vector<engine::Node*> kids = children();
  // The plain pointers in kids own nothing, so these references keep the children alive through
  // the loop.
  std::vector<engine::RefPtr<engine::Node>> keep(kids.begin(), kids.end());
  for (engine::Node* child : kids) child->setPosition(child->position() + applied);
  return true;
}

void ViewContainer::doSchedule(float dt) {
  if (tracking_) {
    const double t = now();
    // Two samples in one frame tell nothing about the speed.
    if (t > lastTime_) {
      const float elapsed = static_cast<float>(t - lastTime_);
      velocity_ = {(trackedAt_.x - lastPoint_.x) / elapsed, (trackedAt_.y - lastPoint_.y) / elapsed};
      lastTime_ = t;
      lastPoint_ = trackedAt_;
    }
    return;
  }
  if (!released_ || dt <= 0 || (velocity_.x == 0 && velocity_.y == 0)) return;
  auto slowDown = [&](float v) {
    const float a = v > 0 ? -deceleration_ : (v < 0 ? deceleration_ : 0.0f);
    // At 600 with a dt of 0.1 the speed drops by 50 to 550, and the step passed to move is 550 *
    // 0.1 * 0.5 = 27.5.
    return v + a * dt;
  };
  velocity_ = {slowDown(velocity_.x), slowDown(velocity_.y)};
  // At the end the speed swings around zero by at most one frame's change. At 60 frames a second
  // that is about 8, a step of about 0.07, which move rounds away.
  move(velocity_.x * dt * 0.5f, velocity_.y * dt * 0.5f);
}
