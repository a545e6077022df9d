#pragma once
#include "engine/scene/Node.h"

namespace engine {

// A window-sized node that ignores its anchor for positioning.
class Layer : public Node {
 public:
  static Layer* create();
  bool init() override;
};

// A layer filled with one colour (its opacity is the colour's alpha).
class ColorLayer : public Layer {
 public:
  static ColorLayer* create(Color4 c);                 // window-sized
  static ColorLayer* create(Color4 c, float w, float h);
  bool initWith(Color4 c, float w, float h);
  void draw(Canvas& canvas, const Affine& world, uint8_t opacity) override;

 protected:
  ColorLayer() = default;
  friend struct NodeFactory;
};

}  // namespace engine
