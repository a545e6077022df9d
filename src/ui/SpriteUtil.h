#pragma once
// Geometry helpers across node spaces: moving and replacing nodes, sizes,
// scales and positions seen from another node, recursive opacity.
#include <cstdint>

#include "core/Utility.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

namespace quorvane {

class SpriteUtil {
 public:
  // Moves s from `from` (when that is its parent) to `to`.
  static void swap(engine::Node* from, engine::Node* to, engine::Node* s);
  // Puts `fresh` where `old` was (tag, anchor, position, scale, rotation);
  // with a null `fresh` only removes `old`. Returns `fresh`.
  static engine::Node* replaceNode(engine::Node* old, engine::Node* fresh);
  // Content size times scale; a label's bounding box times its scale.
  static SizeF displaySize(engine::Node* node);
  static void add2Center(engine::Node* parent, engine::Node* child);

  // p of `from`'s space in `target`'s space (through the window).
  static PointF getPosInNode(engine::Node* target, engine::Node* from, PointF p);
  // n's position in `target`'s space.
  static PointF getPosInNode(engine::Node* target, engine::Node* n);
  // The scale n shows when seen from `target`'s space, times `factor`.
  static float getScaleInNode(engine::Node* target, engine::Node* n, float factor = 1.0f);
  static SizeF getSizeInNode(engine::Node* target, engine::Node* n, SizeF s);
  static SizeF getSizeInNode(engine::Node* target, engine::Node* n);
  // Re-parents n and keeps how it looks on screen.
  static void move2Node(engine::Node* n, engine::Node* newParent);
  // n and every descendant.
  static void setOpacity(engine::Node* n, uint8_t opacity);

 private:
  static float scaleBelowScene(engine::Node* n);
};

}  // namespace quorvane
