#pragma once
// Framed backgrounds of any size cut from one sheet image: two end caps and a
// middle band that is repeated or stretched. Caps are in the image's pixels.
#include "core/Utility.h"

namespace engine {
class Sprite;
class SpriteFrame;
}  // namespace engine

class ViewUtility {
 public:
  // Each returns a node of content size `size`, anchor (0,0) at (0,0), or
  // null when the frame is not loaded.
  static engine::Sprite* viewLoopV(const char* frameName, quorvane::SizeF size, int topCap,
                                   int bottomCap);
  static engine::Sprite* viewLoopH(const char* frameName, quorvane::SizeF size, int leftCap,
                                   int rightCap);
  static engine::Sprite* viewScaleH(const char* frameName, quorvane::SizeF size, int leftCap,
                                    int rightCap);

  // A sprite showing the part of `frame` at (left, top) of size w x h, in
  // the untrimmed image's pixels with the origin at the top-left corner.
  static engine::Sprite* cutPiece(engine::SpriteFrame* frame, float left, float top, float w,
                                  float h);
};
