/*
 * Collects drawing into batches and sends one when the texture, the clip or the kind of drawing
 * changes. Triangles and sprites wait in separate lists, of which at most one is filled between
 * calls; that keeps the drawing order. What still waits at the end of a frame goes out only when
 * the caller calls flush().
 */
#include "engine/render/Canvas.h"

#include "engine/render/Backend.h"

namespace engine {

namespace {
// Two triangles per quad over corners bl, br, tl, tr.
constexpr int kQuadIndices[6] = {0, 1, 2, 2, 1, 3};
}  // namespace

// A null backend counts as taking no sprites: everything is queued as triangles, counted by
// flush() and dropped.
Canvas::Canvas(Backend* backend) : backend_(backend), takesSprites_(backend && backend->takesSprites()) {
  vertices_.reserve(4 * 256);
  indices_.reserve(6 * 256);
}

bool Canvas::clippedAway() const {
  if (clips_.empty()) return false;
  const Rect& c = clips_.back();
  return c.size.width <= 0 || c.size.height <= 0;
}

void Canvas::switchTexture(Texture* texture) {
  // Must come before the assignment below, because flush() draws with batchTexture_.
  if (texture != batchTexture_ && (!vertices_.empty() || !sprites_.empty())) flush();
  batchTexture_ = texture;
}

void Canvas::drawQuad(Texture* texture, const Vertex corners[4]) {
  if (clippedAway()) return;
  switchTexture(texture);
  if (!sprites_.empty()) flushSprites();
  appendQuad(corners);
}

void Canvas::appendQuad(const Vertex corners[4]) {
  const int base = static_cast<int>(vertices_.size());
  vertices_.insert(vertices_.end(), corners, corners + 4);
  // Indices count from the start of the batch: the second quad has base 4 and adds 4, 5, 6, 6, 5,
  // 7.
  for (int i : kQuadIndices) indices_.push_back(base + i);
}

void Canvas::drawTriangles(Texture* texture, const Vertex* vertices, int count) {
  if (count < 3 || clippedAway()) return;
  // Drops an incomplete last triangle: 7 vertices become 6.
  count -= count % 3;
  switchTexture(texture);
  if (!sprites_.empty()) flushSprites();
  int base = static_cast<int>(vertices_.size());
  vertices_.insert(vertices_.end(), vertices, vertices + count);
  for (int i = 0; i < count; ++i) indices_.push_back(base + i);
}

void Canvas::drawSprite(Texture* texture, const SpriteQuad& quad) {
  if (clippedAway()) return;
  switchTexture(texture);
  if (!takesSprites_) {
    appendQuad(quad.corners);
    return;
  }
  if (!vertices_.empty()) flush();
  sprites_.push_back(quad);
}

void Canvas::flushSprites() {
  if (sprites_.empty()) return;
  const int count = static_cast<int>(sprites_.size());
  if (!backend_ || !backend_->drawSprites(batchTexture_, sprites_.data(), count)) {
    // As quads, like any other.
    for (const SpriteQuad& q : sprites_) appendQuad(q.corners);
    // Must be emptied before flush(), which would otherwise come straight back here without end.
    sprites_.clear();
    flush();
    return;
  }
  ++batches_;
  sprites_.clear();
}

void Canvas::pushClip(const Rect& windowRect) {
  // What is waiting was drawn under the old clip and must go out before it changes.
  flush();
  Rect clip = clips_.empty() ? windowRect : clips_.back().intersection(windowRect);
  // Rectangles that do not overlap may give a negative size. Zero marks the clip as empty, and
  // drawing is skipped until it is popped.
  if (clip.size.width < 0 || clip.size.height < 0) clip.size = {0, 0};
  clips_.push_back(clip);
  if (backend_) backend_->setClip(&clips_.back());
}

void Canvas::popClip() {
  if (clips_.empty()) return;
  flush();
  clips_.pop_back();
  if (backend_) backend_->setClip(clips_.empty() ? nullptr : &clips_.back());
}

void Canvas::flush() {
  if (!sprites_.empty()) {
    flushSprites();
    return;
  }
  if (vertices_.empty()) return;
  if (backend_) {
    backend_->drawGeometry(batchTexture_, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data(), static_cast<int>(indices_.size()));
  }
  ++batches_;
  vertices_.clear();
  indices_.clear();
}

}  // namespace engine
