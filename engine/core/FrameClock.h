#pragma once
// The step of each frame in a real window: the real time since the previous
// frame, so a slow machine drops frames instead of slowing the game down,
// capped so that a stall (a dragged window, a breakpoint, coming back from
// the background) does not teleport the actors. Headless runs keep the fixed
// step and the virtual clock instead.
namespace engine {

class FrameClock {
 public:
  static constexpr float kMaxStep = 0.1f;  // seconds

  // The step for a frame that starts at `now` (seconds on a monotonic
  // clock). The first frame steps one `interval`.
  float next(double now, float interval) {
    const double since = started_ ? now - last_ : interval;
    started_ = true;
    last_ = now;
    if (since <= 0) return 0;
    return since > kMaxStep ? kMaxStep : static_cast<float>(since);
  }

 private:
  bool started_ = false;
  double last_ = 0;
};

}  // namespace engine
