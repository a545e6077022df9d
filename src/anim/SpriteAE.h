#pragma once
// Plays an animation document as a node: one nested sprite per image part,
// stepped on its own 60 Hz timer, reporting every cycle end to a listener.
#include <cstdint>
#include <optional>
#include <vector>

#include "anim/AEAnime.h"
#include "anim/SpriteAEElement.h"
#include "core/Listener.h"
#include "engine/scene/Sprite.h"

namespace quorvane {


class SpriteAE : public engine::Sprite {
 public:
  using CallBackND = void (engine::Node::*)(engine::Node*, void*);

  enum State : int8_t { kPlaying = 0, kStopped = 1, kPaused = 2 };
  static constexpr float kTickInterval = 1.0f / 60.0f;

  // Stopped, showing frame 0; null when a part cannot be built (its frame is
  // not in the sprite-frame cache). The document stays owned by its cache.
  static SpriteAE* createAE(AEAnime* anime, float duration);
  ~SpriteAE() override;

  bool initAE(AEAnime* anime, float duration);

  void doPlay() { setState(kPlaying); }
  void doStop() { setState(kStopped); }
  void doPause() { setState(kPaused); }
  // 0 play, 1 stop (rewinds), 2 pause; other values change nothing.
  void setState(int state);
  int state() const { return state_; }

  // The time of one whole run (every cycle).
  void setDuration(float duration);
  float duration() const { return duration_; }
  float frameTime() const { return frameTime_; }

  // Shows frame n on every part; false and no change beyond the document.
  bool setFrame(int n);
  // Moves the frame position on by `steps` and shows it, reporting at most
  // one cycle end however far it jumps.
  void nextFrame(int steps);
  int countLoop() const;

  // The listener gets (this sprite, &loopCount) at every cycle end. A null
  // target or callback leaves no listener.
  void setListener(engine::Node* target, CallBackND callback);
  virtual void onEvent(void* data);

  // Opacity factor for every part, shown from the next frame applied.
  void opacityParent(float factor);

  AEAnime* anime() const { return anime_; }
  int loopCount() const { return loopCount_; }
  int total() const { return total_; }
  float elapsed() const { return elapsed_; }
  // The top-level parts, in the document's order.
  size_t partCount() const { return parts_.size(); }
  SpriteAEElement* part(size_t i) const { return parts_[i].get(); }

  // One step of the 60 Hz timer.
  void tick(float dt);

 protected:
  SpriteAE() = default;
  friend struct engine::NodeFactory;

 private:
  float elapsed_ = 0;
  int8_t state_ = kStopped;
  AEAnime* anime_ = nullptr;  // the cache's
  // The document's frame count and play mode, read every step (a read
  // document never changes them).
  int frameCount_ = 0;
  bool reduce_ = false;
  float duration_ = 1.0f;
  float frameTime_ = 0;
  int loopCount_ = 0;
  int total_ = 0;
  std::vector<engine::RefPtr<SpriteAEElement>> parts_;
  std::optional<Listener> listener_;  // held in place: no allocation per sprite
};

}  // namespace quorvane
