#include "ui/ViewUtility.h"

#include <algorithm>

#include "engine/render/SpriteFrame.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

using engine::Node;
using engine::Sprite;
using engine::SpriteFrame;
using quorvane::SizeF;

namespace {

struct Frame3 {
  Sprite* result = nullptr;
  Node* inner = nullptr;
  SpriteFrame* frame = nullptr;
  float iw = 0, ih = 0;  // untrimmed image size
  float length = 0;      // L: the length to fill, in image pixels
};

// The empty result node and the uniformly scaled inner node the pieces go in.
bool begin3(const char* frameName, SizeF size, bool horizontal, Frame3& out) {
  out.frame = frameName ? engine::SpriteFrameCache::get().find(frameName) : nullptr;
  if (!out.frame) return false;
  out.iw = out.frame->originalSize().width;
  out.ih = out.frame->originalSize().height;
  const float cross = horizontal ? out.ih : out.iw;
  const float crossWanted = horizontal ? size.height : size.width;
  if (cross <= 0 || crossWanted <= 0) return false;
  const float scale = crossWanted / cross;
  out.length = (horizontal ? size.width : size.height) / scale;

  out.result = Sprite::create();
  out.inner = engine::Layer::create();
  if (!out.result || !out.inner) return false;
  out.result->setName("frame");  // the layout check knows frames by name
  out.result->setAnchor({0, 0});
  out.result->setPosition(0, 0);
  out.result->setContentSize(size);
  out.inner->setIgnoresAnchor(false);
  out.inner->setAnchor({0, 0});
  out.inner->setPosition(0, 0);
  out.inner->setScale(scale);
  out.inner->setContentSize(horizontal ? SizeF{out.length, out.ih} : SizeF{out.iw, out.length});
  out.result->add(out.inner);
  return true;
}

// Adds the columns [left, left + w) of the image at x.
Sprite* addColumns(const Frame3& f, float left, float w, float x) {
  Sprite* piece = ViewUtility::cutPiece(f.frame, left, 0, w, f.ih);
  if (!piece) return nullptr;
  piece->setPosition(x, 0);
  f.inner->add(piece);
  return piece;
}

// Adds the rows [top, top + h) of the image (counted from its top) at y.
Sprite* addRows(const Frame3& f, float top, float h, float y) {
  Sprite* piece = ViewUtility::cutPiece(f.frame, 0, top, f.iw, h);
  if (!piece) return nullptr;
  piece->setPosition(0, y);
  f.inner->add(piece);
  return piece;
}

}  // namespace

Sprite* ViewUtility::cutPiece(SpriteFrame* frame, float left, float top, float w, float h) {
  if (!frame || w <= 0 || h <= 0) return nullptr;
  const SizeF full = frame->originalSize();
  const engine::Rect stored = frame->rect();
  const float tw = stored.size.width, th = stored.size.height;
  // Where the trimmed pixels sit in the untrimmed image (top-left origin).
  const float tx = (full.width - tw) * 0.5f + frame->offset().x;
  const float ty = full.height - ((full.height - th) * 0.5f + frame->offset().y) - th;

  const float x0 = std::max(left, tx), x1 = std::min(left + w, tx + tw);
  const float y0 = std::max(top, ty), y1 = std::min(top + h, ty + th);
  Sprite* piece = nullptr;
  if (x1 <= x0 || y1 <= y0) {
    piece = Sprite::create();  // a fully transparent part of the image
    if (piece) piece->setContentSize({w, h});
  } else {
    const float u0 = x0 - tx, u1 = x1 - tx, v0 = y0 - ty, v1 = y1 - ty;
    engine::Rect cut;
    if (frame->rotated()) {
      // Stored turned clockwise: image columns run down the texture, image
      // rows run right to left.
      cut = {stored.origin.x + th - v1, stored.origin.y + u0, u1 - u0, v1 - v0};
    } else {
      cut = {stored.origin.x + u0, stored.origin.y + v0, u1 - u0, v1 - v0};
    }
    const float cw = x1 - x0, ch = y1 - y0;
    const engine::Vec2 offset{(x0 - left) - (w - cw) * 0.5f, ((top + h) - y1) - (h - ch) * 0.5f};
    piece = Sprite::createWithFrame(
        SpriteFrame::create(frame->texture(), cut, frame->rotated(), offset, {w, h}));
  }
  if (piece) piece->setAnchor({0, 0});
  return piece;
}

Sprite* ViewUtility::viewLoopH(const char* frameName, SizeF size, int leftCap, int rightCap) {
  Frame3 f;
  if (!begin3(frameName, size, true, f)) return nullptr;
  const float a = static_cast<float>(leftCap), b = static_cast<float>(rightCap);
  const float L = f.length;
  const int mid = static_cast<int>(f.iw - a - b);
  if (a < L) addColumns(f, 0, a, 0);
  // Whole copies of the band, each stretched a little so they meet the
  // right cap exactly: a last sliver of a copy would sample past its cut
  // and draw a dark seam.
  const float span = L - a - b;
  if (mid > 0 && span > 0) {
    const int copies = std::max(1, static_cast<int>(span / static_cast<float>(mid) + 0.5f));
    const float each = span / static_cast<float>(copies);
    for (int i = 0; i < copies; ++i) {
      if (Sprite* band = addColumns(f, a, static_cast<float>(mid), a + each * static_cast<float>(i)))
        band->setScaleX(each / static_cast<float>(mid));
    }
  }
  if (a + b <= L) addColumns(f, f.iw - b, b, L - b);
  return f.result;
}

Sprite* ViewUtility::viewLoopV(const char* frameName, SizeF size, int topCap, int bottomCap) {
  Frame3 f;
  if (!begin3(frameName, size, false, f)) return nullptr;
  const float a = static_cast<float>(topCap), b = static_cast<float>(bottomCap);
  const float L = f.length;
  const int mid = static_cast<int>(f.ih - a - b);
  int y = 0;
  if (b < L) {
    addRows(f, f.ih - b, b, 0);
    y = bottomCap;
  }
  if (mid > 0) {
    while (static_cast<float>(y + mid) < L - a) {
      addRows(f, a, static_cast<float>(mid), static_cast<float>(y));
      y += mid;
    }
    // The top rows of the band, ending where the top cap begins.
    const float rest = L - a - static_cast<float>(y);
    addRows(f, a, rest, static_cast<float>(y));
  }
  const int ye = static_cast<int>(L - a);
  if (static_cast<float>(ye) + a <= L) addRows(f, 0, a, static_cast<float>(ye));
  return f.result;
}

Sprite* ViewUtility::viewScaleH(const char* frameName, SizeF size, int leftCap, int rightCap) {
  Frame3 f;
  if (!begin3(frameName, size, true, f)) return nullptr;
  const float a = static_cast<float>(leftCap), b = static_cast<float>(rightCap);
  const float L = f.length;
  const int mid = static_cast<int>(f.iw - a - b);
  float x = 0;
  if (a < L) {
    addColumns(f, 0, a, 0);
    x = a;
  }
  if (L > a + b && mid > 0) {
    if (Sprite* band = addColumns(f, a, static_cast<float>(mid), x))
      band->setScaleX((L - a - b) / static_cast<float>(mid));
    x = static_cast<float>(static_cast<int>(L - b));
  }
  if (x + b <= L) addColumns(f, f.iw - b, b, x);
  return f.result;
}
