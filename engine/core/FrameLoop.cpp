/*
 * Decides each turn whether to stop, idle or step the director by one frame, and with what dt.
 * Events are pumped before that choice, so input they queue gets its frame in the same turn.
 */
#include "engine/core/FrameLoop.h"

#include "engine/core/Director.h"
#include "engine/render/Backend.h"

namespace engine {

FrameLoop::FrameLoop(Director& director, bool realTime, long frameLimit)
    : director_(director), realTime_(realTime), frameLimit_(frameLimit) {}

bool FrameLoop::turn(double now) {
  drew_ = false;
  if (director_.ending() || (frameLimit_ >= 0 && frames_ >= frameLimit_)) return false;
  Backend* backend = director_.backend();
  if (backend && !backend->pumpEvents(director_)) return false;
  if (backend && backend->takePictureLost()) director_.requestRedraw();
  lastTurn_ = now;
  // Timers have not yet gathered the time since the last frame, so one 0.5 s away is due once that
  // much has passed.
  if (mayIdle() && director_.secondsUntilFrameWanted() > sinceLastFrame()) {
    idled_ = true;
    return true;
  }
  const float interval = director_.frameInterval();
  float dt = interval;
  if (realTime_) {
    // The frame steps one interval itself, so that part is held back: 0.5 s since the last frame
    // at a 0.02 interval passes 0.48.
    if (idled_) {
      // The sleep counts for the timers; the frame itself steps as a first
      // one, so an action started by this frame's input does not jump.
      director_.passIdleTime(now - lastFrame_ - interval);
      clock_ = FrameClock();
    }
    dt = clock_.next(now, interval);
  }
  idled_ = false;
  lastFrame_ = now;
  director_.stepFrame(dt);
  ++frames_;
  drew_ = true;
  return !director_.ending() && (frameLimit_ < 0 || frames_ < frameLimit_);
}

double FrameLoop::sinceLastFrame() const { return frames_ > 0 ? lastTurn_ - lastFrame_ : 0; }

double FrameLoop::idleSeconds() const {
  if (drew_ || !mayIdle()) return 0;
  const double left = director_.secondsUntilFrameWanted() - sinceLastFrame();
  return left > 0 ? left : 0;
}

}  // namespace engine
