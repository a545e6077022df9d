#pragma once
// A backend that lays out like the surface backend but draws only when a
// picture is asked for: stepping frames walks the node tree without filling
// pixels, which at 1920x1080 in software is where the time went.
#include <memory>
#include <string>

#include "engine/render/Backend.h"

namespace layoutcheck {

class PictureOnDemand : public engine::Backend {
 public:
  explicit PictureOnDemand(std::unique_ptr<engine::Backend> pixels) : pixels_(std::move(pixels)) {}

  const char* name() const override { return pixels_->name(); }
  engine::Size pixelSize() const override { return pixels_->pixelSize(); }
  engine::Texture* createTexture(SDL_Surface* surface, const std::string& label) override {
    return pixels_->createTexture(surface, label);
  }
  void destroyTexture(void* handle) override { pixels_->destroyTexture(handle); }

  void beginFrame(engine::Color4 clear) override {
    if (drawing_) pixels_->beginFrame(clear);
  }
  void drawGeometry(engine::Texture* texture, const engine::Vertex* vertices, int vertexCount,
                    const int* indices, int indexCount) override {
    if (drawing_) pixels_->drawGeometry(texture, vertices, vertexCount, indices, indexCount);
  }
  bool drawSprites(engine::Texture* texture, const engine::SpriteQuad* sprites, int count) override {
    return drawing_ ? pixels_->drawSprites(texture, sprites, count) : true;
  }
  void setClip(const engine::Rect* windowRect) override {
    if (drawing_) pixels_->setClip(windowRect);
  }
  void endFrame() override {
    if (drawing_) pixels_->endFrame();
  }
  bool saveScreenshot(const std::string& path) override { return pixels_->saveScreenshot(path); }

  // Draws the running scene as it stands and saves it as a PNG.
  bool savePicture(const std::string& path);

 private:
  std::unique_ptr<engine::Backend> pixels_;
  bool drawing_ = false;
};

}  // namespace layoutcheck
