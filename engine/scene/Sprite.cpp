#include "engine/scene/Sprite.h"

#include "engine/render/Canvas.h"
#include "engine/render/ScreenAxis.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

using screen_axis::Dir;
using screen_axis::sign;
using screen_axis::turnClockwise;

// Where the edge from one window point to another (y up) points on screen;
// {0,0} when it does not run along an axis.
Dir onScreen(Vec2 from, Vec2 to) {
  const float x = to.x - from.x, y = to.y - from.y;
  if ((x == 0) == (y == 0)) return {};
  return {sign(x), -sign(y)};
}

// Fills in how a sprite lies upright on screen (its edges exactly along the
// axes, as placed in window pixels): the screen directions in which the
// image's right (u) and down (v) run, as one of four turns with or without
// a mirror. The texels are already in the quad.
void readUpright(bool rotatedFrame, SpriteQuad& quad) {
  const Vertex* q = quad.corners;
  // The frame's x axis (bottom edge) and its y axis (left edge) on screen.
  // Unrotated, the image's right runs along x and its down against y; a
  // rotated frame lies turned a quarter clockwise in the sheet, so there its
  // right runs along y and its down along x.
  const Dir alongX = onScreen(q[0].pos, q[1].pos);
  const Dir alongY = onScreen(q[0].pos, q[2].pos);
  if (alongX == Dir{} || alongY == Dir{} || (alongX.x != 0) == (alongY.x != 0)) return;
  // A rectangle: the top edge repeats the bottom one exactly.
  if (q[3].pos.x - q[2].pos.x != q[1].pos.x - q[0].pos.x || q[3].pos.y - q[2].pos.y != q[1].pos.y - q[0].pos.y)
    return;
  const Dir u = rotatedFrame ? alongY : alongX;
  const Dir v = rotatedFrame ? alongX : Dir{-alongY.x, -alongY.y};
  for (int turns = 0; turns < 4; ++turns) {
    for (bool mirror : {false, true}) {
      if (turnClockwise({mirror ? -1 : 1, 0}, turns) == u && turnClockwise({0, 1}, turns) == v) {
        quad.quarterTurns = turns;
        quad.mirrored = mirror;
        quad.upright = true;
        return;
      }
    }
  }
}

}  // namespace

Sprite::Sprite() { setAnchor({0.5f, 0.5f}); }

Sprite::~Sprite() = default;

Sprite* Sprite::create() { return makeNode<Sprite>(); }

Sprite* Sprite::createWithFrame(SpriteFrame* frame) {
  if (!frame) return nullptr;
  return makeNode<Sprite>(&Sprite::initWithFrame, frame);
}

Sprite* Sprite::createWithFrameName(const std::string& frameName) {
  return createWithFrame(SpriteFrameCache::get().find(frameName));
}

Sprite* Sprite::createWithImage(const std::string& path) {
  return createWithFrame(SpriteFrame::createWhole(TextureCache::get().load(path)));
}

bool Sprite::initWithFrame(SpriteFrame* frame) {
  if (!frame) return false;
  setFrame(frame);
  return true;
}

void Sprite::setFrame(SpriteFrame* frame) {
  if (frame == frame_.get()) return;
  frame_ = frame;
  if (frame_) setContentSize(frame_->originalSize());
}

bool Sprite::setFrame(const std::string& frameName) {
  SpriteFrame* f = SpriteFrameCache::get().find(frameName);
  if (!f) return false;
  setFrame(f);
  return true;
}

Texture* Sprite::texture() const { return frame_ ? frame_->texture() : nullptr; }

void Sprite::draw(Canvas& canvas, const Affine& world, uint8_t opacity) {
  if (!frame_ || !frame_->shape().drawable) return;
  const FrameShape& s = frame_->shape();
  const Color3 c = color();
  const Color4 tint{c.r, c.g, c.b, opacity};
  const float x1 = s.x0 + s.width, y1 = s.y0 + s.height;
  SpriteQuad quad;
  Vertex* q = quad.corners;
  bool plainCopy = false;
  if (world.b == 0 && world.c == 0) {
    // Not turned, as most sprites are: two points give the four corners.
    const float left = world.a * s.x0 + world.tx, right = world.a * x1 + world.tx;
    const float bottom = world.d * s.y0 + world.ty, top = world.d * y1 + world.ty;
    q[0] = {{left, bottom}, tint, s.uv[0]};
    q[1] = {{right, bottom}, tint, s.uv[1]};
    q[2] = {{left, top}, tint, s.uv[2]};
    q[3] = {{right, top}, tint, s.uv[3]};
    // Upright and the right way up, maybe mirrored left-right.
    plainCopy = !frame_->rotated() && top > bottom && (world.a > 0 ? right > left : right < left);
  } else {
    const Vec2 corners[4] = {{s.x0, s.y0}, {x1, s.y0}, {s.x0, y1}, {x1, y1}};
    for (int i = 0; i < 4; ++i) q[i] = {world.apply(corners[i]), tint, s.uv[i]};
  }
  if (s.copyable) {
    quad.sourceX = s.sourceX;
    quad.sourceY = s.sourceY;
    quad.sourceWidth = s.sourceWidth;
    quad.sourceHeight = s.sourceHeight;
    if (plainCopy) {
      quad.upright = true;
      quad.mirrored = world.a < 0;
    } else {
      readUpright(frame_->rotated(), quad);
    }
  }
  canvas.drawSprite(frame_->texture(), quad);
}

}  // namespace engine
