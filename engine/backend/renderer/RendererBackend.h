#pragma once
// The drawing half shared by the surface and window backends: textures,
// geometry and clipping on one SDL_Renderer. Our space is y-up, SDL's is
// y-down, so everything is flipped here on the way in.
#include <string>
#include <unordered_set>
#include <vector>

#include <SDL.h>

#include "engine/render/Backend.h"

namespace engine {

struct AxisQuad;

class RendererBackend : public Backend {
 public:
  ~RendererBackend() override;
  Size pixelSize() const override { return size_; }

  Texture* createTexture(SDL_Surface* surface, const std::string& label) override;
  void destroyTexture(void* handle) override;
  void beginFrame(Color4 clear) override;
  void drawGeometry(Texture* texture, const Vertex* vertices, int vertexCount,
                    const int* indices, int indexCount) override;
  // The software renderer copies upright sprites as rectangles; the others
  // take the triangles.
  bool drawSprites(Texture* texture, const SpriteQuad* sprites, int count) override;
  bool takesSprites() const override { return software_; }
  void setClip(const Rect* windowRect) override;

  SDL_Renderer* renderer() const { return renderer_; }
  // Our y-up window rectangle as an SDL rectangle (rounded to whole pixels).
  static SDL_Rect toSdlRect(const Rect& windowRect, float windowHeight);

 protected:
  // Takes ownership of the renderer.
  RendererBackend(SDL_Renderer* renderer, Size size);
  static bool writePng(SDL_Surface* pixels, const std::string& path);
  // For a window that was resized: geometry flips at the new height.
  void setSize(Size size) { size_ = size; }
  // For subclasses whose render target must outlive the renderer.
  void destroyRenderer();

 private:
  void drawSoftware(SDL_Texture* handle, int textureWidth, int textureHeight, const int* indices,
                    int indexCount);
  void copyQuad(SDL_Texture* handle, const AxisQuad& quad);
  void copyTurned(SDL_Texture* handle, const AxisQuad& quad, const SDL_Rect& pixels);
  void toScratch(const Vertex* vertices, int count, size_t at);
  AxisQuad uprightQuad(const SpriteQuad& sprite) const;
  bool copyPlain(SDL_Texture* handle, const SpriteQuad& sprite);

  SDL_Renderer* renderer_;
  bool software_ = false;  // SDL's software rasteriser, with its own rules for rectangles
  Size size_;
  std::vector<SDL_Vertex> scratch_;
  std::vector<int> scratchIndices_;
  // Handles this renderer made and still owns: a stale handle from an earlier
  // backend must never reach SDL_DestroyTexture.
  std::unordered_set<void*> textures_;
};

}  // namespace engine
