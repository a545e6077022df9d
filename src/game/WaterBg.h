#pragma once
// A water cell cycling through the three frames of its group.
#include "engine/scene/Sprite.h"
#include "game/MatrixElement.h"

class WaterBg : public engine::Sprite {
 public:
  static constexpr int kFrames = 3;

  static const char* const WaterAni1[kFrames];
  static const char* const WaterAni2[kFrames];
  static const char* const WaterAni3[kFrames];
  static const char* const WaterAni4[kFrames];

  // The frame must be the first of a group ("w_11.psd" ... "w_41.psd");
  // null otherwise or when the frame is not in the sprite-frame cache.
  static WaterBg* create(const char* frame, quorvane::MatrixElement cell);
  using engine::Sprite::init;
  virtual bool init(const char* frame, quorvane::MatrixElement cell);

  // 0, 1, 2, 0, ...: shows the next frame of the group.
  virtual void nextFrame();

  quorvane::MatrixElement* cellAt() { return &cellAt_; }
  int frameIndex() const { return frameIndex_; }
  const char* const* frameGroup() const { return group_; }

 private:
  WaterBg() = default;
  friend struct engine::NodeFactory;
  static const char* const* groupOf(const char* frame);

  quorvane::MatrixElement cellAt_;
  int frameIndex_ = 0;
  const char* const* group_ = nullptr;
};
