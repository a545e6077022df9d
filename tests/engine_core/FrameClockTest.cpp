// The real-time step of a window: measured, capped, never negative.
#include "engine/core/FrameClock.h"

#include <gtest/gtest.h>

namespace {

TEST(FrameClock, StepsByTheMeasuredTimeCappedAgainstStalls) {
  constexpr float kInterval = 1.0f / 60.0f;
  struct Frame {
    double start;  // seconds on the monotonic clock
    float step;
  } frames[] = {
      {100.0, kInterval},   // the first frame steps one interval
      {100.016, 0.016f},    // on time
      {100.050, 0.034f},    // a slow frame: the game keeps its pace
      {100.050, 0.0f},      // the same instant again: nothing passes
      {102.0, engine::FrameClock::kMaxStep},  // a stall: capped
      {101.0, 0.0f},        // a clock that went back steps nothing
      {101.01, 0.01f},
  };
  engine::FrameClock clock;
  for (const Frame& f : frames) EXPECT_NEAR(clock.next(f.start, kInterval), f.step, 1e-4) << f.start;
}

}  // namespace
