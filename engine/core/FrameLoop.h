#pragma once
// The game's loop one turn at a time, with the waiting left to the caller:
// the desktop program sleeps between turns until an event or a timer is
// due, a browser would run one turn from its display callback.
//
// A turn reads the backend's events and, when the director wants a frame,
// steps and draws one. Only a real-time loop with no frame limit skips
// turns that would change nothing; headless runs and --frames step every
// turn, so frame counts and screenshots stay as they were.
#include "engine/core/FrameClock.h"

namespace engine {

class Director;

class FrameLoop {
 public:
  // `frameLimit` < 0 runs until the director ends or the user quits.
  FrameLoop(Director& director, bool realTime, long frameLimit);

  // One turn at `now` (seconds on a monotonic clock). False once the loop
  // is over: the user quit, the director ended or the limit was reached.
  bool turn(double now);
  // Whether the last turn stepped and drew a frame.
  bool drewFrame() const { return drew_; }
  // How long the caller may wait for events before the next turn is worth
  // running: 0 after a drawn frame or when one is wanted.
  double idleSeconds() const;
  long frames() const { return frames_; }

 private:
  bool mayIdle() const { return realTime_ && frameLimit_ < 0; }
  // The time slept since the last frame (the timers have not seen it yet).
  double sinceLastFrame() const;

  Director& director_;
  bool realTime_;
  long frameLimit_;
  long frames_ = 0;
  bool drew_ = false;
  bool idled_ = false;       // turns were skipped since the last frame
  double lastFrame_ = 0;     // when the last frame started
  double lastTurn_ = 0;
  FrameClock clock_;
};

}  // namespace engine
