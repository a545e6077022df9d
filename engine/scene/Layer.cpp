/*
 * Gives layers their window-sized default and fills a ColorLayer with one flat quad. A
 * ColorLayer's colour is split at creation: red, green and blue go to the node's colour, alpha to
 * its opacity, and draw() joins that colour with the opacity passed in.
 */
#include "engine/scene/Layer.h"

#include "engine/core/Director.h"
#include "engine/render/Canvas.h"

namespace engine {

Layer* Layer::create() { return makeNode<Layer>(); }

bool Layer::init() {
  setIgnoresAnchor(true);
  setAnchor({0.5f, 0.5f});
  setContentSize(Director::get().windowSize());
  return true;
}

ColorLayer* ColorLayer::create(Color4 c) {
  Size s = Director::get().windowSize();
  return create(c, s.width, s.height);
}

ColorLayer* ColorLayer::create(Color4 c, float w, float h) {
  return makeNode<ColorLayer>(&ColorLayer::initWith, c, w, h);
}

bool ColorLayer::initWith(Color4 c, float w, float h) {
  if (!Layer::init()) return false;
  // Must follow Layer::init(), which would otherwise overwrite it with the window's size.
  setContentSize({w, h});
  setColor({c.r, c.g, c.b});
  // The colour's alpha lives in the node's opacity, so fades apply to it.
  setOpacity(c.a);
  return true;
}

void ColorLayer::draw(Canvas& canvas, const Affine& world, uint8_t opacity) {
  if (opacity == 0) return;
  const Size s = contentSize();
  const Color3 c = color();
  const Color4 fill{c.r, c.g, c.b, opacity};
  // Bottom-left, bottom-right, top-left, top-right, the corner order FrameShape uses too.
  const Vertex corners[4] = {
      {world.apply({0, 0}), fill, {0, 1}},
      {world.apply({s.width, 0}), fill, {1, 1}},
      {world.apply({0, s.height}), fill, {0, 0}},
      {world.apply({s.width, s.height}), fill, {1, 0}},
  };
  canvas.drawQuad(nullptr, corners);
}

}  // namespace engine
