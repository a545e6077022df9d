#pragma once
// What nodes draw on. It batches quads by texture and clip, and hands each
// batch to the backend as triangles.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

class Backend;
class Texture;

struct Vertex {
  Vec2 pos;       // window pixels, y up
  Color4 color;
  Vec2 uv;        // 0..1, v down the texture
};

class Canvas {
 public:
  explicit Canvas(Backend* backend);
  // Four corners in window space: bottom-left, bottom-right, top-left, top-right.
  // A null texture draws a flat colour.
  void drawQuad(Texture* texture, const Vertex corners[4]);
  void drawTriangles(Texture* texture, const Vertex* vertices, int count);  // count % 3 == 0
  // Clips what follows to the intersection with `windowRect` until popClip.
  void pushClip(const Rect& windowRect);
  void popClip();
  void flush();
  size_t batchCount() const { return batches_; }  // batches sent this frame
  void resetStats() { batches_ = 0; }
  Backend* backend() const { return backend_; }
  // The clip in force (window space); false when nothing clips.
  bool currentClip(Rect& out) const {
    if (clips_.empty()) return false;
    out = clips_.back();
    return true;
  }

 private:
  bool clippedAway() const;  // an empty clip hides everything
  void switchTexture(Texture* texture);

  Backend* backend_;
  Texture* batchTexture_ = nullptr;
  std::vector<Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<Rect> clips_;
  size_t batches_ = 0;
};

}  // namespace engine
