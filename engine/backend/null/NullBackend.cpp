// No pixels: textures keep only their size, drawing goes nowhere. For logic
// tests and benchmarks of everything above the renderer.
#include <SDL.h>

#include "engine/render/Backend.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

class NullBackend : public Backend {
 public:
  explicit NullBackend(Size size) : size_(size) {}
  const char* name() const override { return "null"; }
  Size pixelSize() const override { return size_; }

  Texture* createTexture(SDL_Surface* surface, const std::string& label) override {
    if (!surface) return nullptr;
    return makeRef<Texture>(surface->w, surface->h, nullptr, label);
  }
  void destroyTexture(void*) override {}
  void beginFrame(Color4) override {}
  void drawGeometry(Texture*, const Vertex*, int, const int*, int) override {}
  void setClip(const Rect*) override {}
  void endFrame() override {}
  bool saveScreenshot(const std::string&) override { return false; }

 private:
  Size size_;
};

}  // namespace

std::unique_ptr<Backend> makeNullBackend(Size size) { return std::make_unique<NullBackend>(size); }

}  // namespace engine
