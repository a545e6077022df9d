// Software rendering into an off-screen RGBA surface: needs no display, gives
// the same pixels on every machine, and can save them as PNG.
#include "engine/backend/renderer/RendererBackend.h"

namespace engine {

namespace {

class SurfaceBackend : public RendererBackend {
 public:
  SurfaceBackend(SDL_Surface* surface, SDL_Renderer* renderer, Size size)
      : RendererBackend(renderer, size), surface_(surface) {}
  ~SurfaceBackend() override {
    destroyRenderer();
    SDL_FreeSurface(surface_);
  }
  const char* name() const override { return "surface"; }

  void beginFrame(Color4 clear) override {
    drawing_ = true;
    RendererBackend::beginFrame(clear);
  }
  void endFrame() override {
    SDL_RenderFlush(renderer());
    drawing_ = false;
    finished_ = true;
  }
  bool saveScreenshot(const std::string& path) override {
    // Between frames the surface holds the last finished one.
    return finished_ && !drawing_ && writePng(surface_, path);
  }

 private:
  SDL_Surface* surface_;
  bool drawing_ = false;
  bool finished_ = false;
};

}  // namespace

std::unique_ptr<Backend> makeSurfaceBackend(Size size) {
  int w = static_cast<int>(size.width), h = static_cast<int>(size.height);
  if (w <= 0 || h <= 0) return nullptr;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return nullptr;
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (!renderer) {
    SDL_FreeSurface(surface);
    return nullptr;
  }
  return std::make_unique<SurfaceBackend>(surface, renderer, Size(float(w), float(h)));
}

}  // namespace engine
