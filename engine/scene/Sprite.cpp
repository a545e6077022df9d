#include "engine/scene/Sprite.h"

#include "engine/render/Canvas.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"

namespace engine {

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
  Vertex q[4];
  for (int i = 0; i < 4; ++i) q[i] = {world.apply(corners[i]), tint, uv[i]};
  canvas.drawQuad(tex, q);
}

}  // namespace engine
