#include "engine/scene/Sprite.h"

#include <cmath>

#include "engine/render/Canvas.h"
#include "engine/render/PixelRound.h"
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

// Fills in the rectangle of a sprite that lies upright on screen (its edges
// exactly along the axes, as placed in window pixels): the screen directions
// in which the image's right (u) and down (v) run, as one of four turns with
// or without a mirror, and the texels it shows.
void readUpright(bool rotatedFrame, const Rect& region, SpriteQuad& quad) {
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
        // The texels of the frame's region (turned in the sheet: h wide, w tall).
        quad.sourceX = roundPixel(region.origin.x);
        quad.sourceY = roundPixel(region.origin.y);
        const float right = region.origin.x + (rotatedFrame ? region.size.height : region.size.width);
        const float bottom = region.origin.y + (rotatedFrame ? region.size.width : region.size.height);
        quad.sourceWidth = roundPixel(right) - quad.sourceX;
        quad.sourceHeight = roundPixel(bottom) - quad.sourceY;
        quad.quarterTurns = turns;
        quad.mirrored = mirror;
        quad.upright = quad.sourceWidth > 0 && quad.sourceHeight > 0;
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
  if (!frame_) return;
  Texture* tex = frame_->texture();
  if (!tex || tex->width() <= 0 || tex->height() <= 0) return;

  // The trimmed rectangle sits at the centre of the original size, moved by
  // the frame's offset.
  Rect r = frame_->rect();
  Size full = frame_->originalSize();
  float w = r.size.width, h = r.size.height;
  float x0 = (full.width - w) * 0.5f + frame_->offset().x;
  float y0 = (full.height - h) * 0.5f + frame_->offset().y;

  // Texture corners (top-left origin) for bl, br, tl, tr. A rotated frame lies
  // turned clockwise: its region is h wide and w tall, and the image's top
  // edge runs down the region's right side.
  float iw = 1.0f / float(tex->width()), ih = 1.0f / float(tex->height());
  float u0 = r.origin.x * iw, v0 = r.origin.y * ih;
  Vec2 uv[4];
  if (frame_->rotated()) {
    float u1 = (r.origin.x + h) * iw, v1 = (r.origin.y + w) * ih;
    uv[0] = {u0, v0};  // bottom-left of the image
    uv[1] = {u0, v1};  // bottom-right
    uv[2] = {u1, v0};  // top-left
    uv[3] = {u1, v1};  // top-right
  } else {
    float u1 = (r.origin.x + w) * iw, v1 = (r.origin.y + h) * ih;
    uv[0] = {u0, v1};
    uv[1] = {u1, v1};
    uv[2] = {u0, v0};
    uv[3] = {u1, v0};
  }

  Color3 c = color();
  Color4 tint{c.r, c.g, c.b, opacity};
  const Vec2 corners[4] = {{x0, y0}, {x0 + w, y0}, {x0, y0 + h}, {x0 + w, y0 + h}};
  SpriteQuad quad;
  for (int i = 0; i < 4; ++i) quad.corners[i] = {world.apply(corners[i]), tint, uv[i]};
  if (w > 0 && h > 0) readUpright(frame_->rotated(), r, quad);
  canvas.drawSprite(tex, quad);
}

}  // namespace engine
