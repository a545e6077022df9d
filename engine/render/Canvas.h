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

// A sprite's textured rectangle: its corners as drawQuad takes them and,
// when it lies upright on screen (its edges along the axes), the texels it
// shows and how they are turned and mirrored there, so that a backend can
// copy it as a rectangle instead of drawing two triangles.
struct SpriteQuad {
  Vertex corners[4];  // bl, br, tl, tr in window space
  bool upright = false;
  int sourceX = 0, sourceY = 0, sourceWidth = 0, sourceHeight = 0;  // texels
  int quarterTurns = 0;   // clockwise on screen, 0-3
  bool mirrored = false;  // left-right, before turning
};

class Canvas {
 public:
  explicit Canvas(Backend* backend);  // asks the backend once whether it takes sprites
  // Four corners in window space: bottom-left, bottom-right, top-left, top-right.
  // A null texture draws a flat colour.
  void drawQuad(Texture* texture, const Vertex corners[4]);
  void drawTriangles(Texture* texture, const Vertex* vertices, int count);  // count % 3 == 0
  // Sprites of one texture go to the backend together, as rectangles where
  // it takes them and as quads where it does not.
  void drawSprite(Texture* texture, const SpriteQuad& quad);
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
  void flushSprites();
  void appendQuad(const Vertex corners[4]);

  Backend* backend_;
  bool takesSprites_;
  Texture* batchTexture_ = nullptr;
  std::vector<Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<SpriteQuad> sprites_;  // waiting, while no other drawing is
  std::vector<Rect> clips_;
  size_t batches_ = 0;
};

}  // namespace engine
