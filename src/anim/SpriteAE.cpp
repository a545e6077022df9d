/*
 * Plays a shared animation document by building one sprite part per top-level element and stepping
 * them together. While the state is playing, the timer turns elapsed time into whole frame steps,
 * moves the position on, wraps it at the end of a cycle and applies the resulting frame to each
 * part. A new sprite stays stopped until it is told to play. The document is borrowed and must
 * outlive the sprite.
 */
#include "anim/SpriteAE.h"

#include <cmath>

#include "anim/SpriteAEElement.h"
#include "core/Listener.h"

namespace quorvane {

namespace {

constexpr const char* kTickKey = "SpriteAE.tick";
// A step is never split, so a huge late tick only has to stay a valid int.
constexpr double kMaxSteps = 1 << 24;

}  // namespace

SpriteAE* SpriteAE::createAE(AEAnime* anime, float duration) {
  return engine::makeNode<SpriteAE>(&SpriteAE::initAE, anime, duration);
}

SpriteAE::~SpriteAE() = default;

bool SpriteAE::initAE(AEAnime* anime, float duration) {
  if (!anime || anime_) return false;
  loopCount_ = 0;
  anime_ = anime;
  frameCount_ = anime->countFrame();
  reduce_ = anime->reduce();
  setContentSize(anime->size());
  parts_.reserve(anime->elements().size());
  for (AEElement* element : anime->elements()) {
    SpriteAEElement* part = SpriteAEElement::createAE(element);
    if (!part) return false;
    parts_.emplace_back(part);
    add(part, element->zOrder());
    // The document is shared: only the first sprite converts its key frames.
    if (!element->framesUpdate()) {
      element->framesUpdate(true);
      part->updateFrames();
    }
  }
  setDuration(duration);
  setFrame(0);
  schedule(kTickKey, [this](float dt) { tick(dt); }, kTickInterval);
  return true;
}

// Stopping resets the counters but applies no frame, so the picture stays as it was until the next
// step.
void SpriteAE::setState(int state) {
  switch (state) {
    case kPlaying:
      resume();
      break;
    case kStopped:
      total_ = 0;
      loopCount_ = 0;
      pause();
      break;
    case kPaused:
      pause();
      break;
    default:
      return;
  }
  state_ = static_cast<int8_t>(state);
}

// Spreads the duration over all cycles: 10 frames played there and back 3 times make 60 steps, so
// 3 seconds gives 0.05 per step. Without frames the step time is 0, which tick treats as holding
// still.
void SpriteAE::setDuration(float duration) {
  duration_ = duration;
  const int full = anime_ ? anime_->countFrameFull() : 0;
  frameTime_ = full > 0 ? duration / static_cast<float>(full) : 0.0f;
}

bool SpriteAE::setFrame(int n) {
  if (!anime_ || n < 0 || n > frameCount_) return false;
  for (const engine::RefPtr<SpriteAEElement>& part : parts_) part->applyFrame(n);
  return true;
}

void SpriteAE::nextFrame(int steps) {
  if (!anime_) return;
  const int b = frameCount_;
  total_ += steps;
  int shown = total_;
  if (reduce_) {
    if (total_ >= 2 * b) {
      total_ = 0;
      ++loopCount_;
      onEvent(&loopCount_);
      shown = 0;
    } else if (total_ >= b) {
      // Mirrors the way back: with 10 frames, totals 9 and 10 both show frame 9, and 19 shows
      // frame 0 before 20 ends the cycle.
      shown = 2 * b - total_ - 1;
    }
  } else {
    if (total_ >= b) {
      // With a loop count of 0 the counter stays put, but the listener still hears of each cycle
      // end.
      if (anime_->countLoop() != 0) ++loopCount_;
      onEvent(&loopCount_);
      total_ = 0;
    }
    shown = total_;
  }
  setFrame(shown);
}

int SpriteAE::countLoop() const { return anime_ ? anime_->countLoop() : 0; }

void SpriteAE::setListener(engine::Node* target, CallBackND callback) {
  listener_.reset();
  if (target && callback) listener_.emplace(target, callback);
}

void SpriteAE::onEvent(void* data) {
  if (listener_) listener_->doCallBackND(this, data);
}

void SpriteAE::opacityParent(float factor) {
  for (engine::Node* child : children()) {
    if (auto* part = dynamic_cast<SpriteAEElement*>(child)) part->opacityParent(factor);
  }
}

void SpriteAE::tick(float dt) {
  if (state_ != kPlaying) return;
  elapsed_ += dt;
  int steps = 0;
  // A zero or broken duration would divide into infinity; it just holds still.
  if (frameTime_ > 0.0f && std::isfinite(frameTime_)) {
    const double due = elapsed_ / frameTime_;
    steps = static_cast<int>(due < kMaxSteps ? due : kMaxSteps);
    // Keeps the remainder for the next tick: 0.1 s at 0.04 per step gives 2 steps and leaves 0.02.
    if (steps > 0) elapsed_ -= static_cast<float>(steps) * frameTime_;
  }
  // Called even for 0 steps, which applies the current frame again and so shows a changed opacity
  // factor.
  nextFrame(steps);
}

}  // namespace quorvane
