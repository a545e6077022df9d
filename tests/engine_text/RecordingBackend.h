#pragma once
// A pixel-less backend that keeps what it was asked to draw and whether the
// keyboard is open.
#include <vector>

#include "engine/render/Backend.h"
#include "engine/render/Canvas.h"
#include "engine/render/Texture.h"

class RecordingBackend : public engine::Backend {
 public:
  struct Batch {
    engine::Texture* texture;
    std::vector<engine::Vertex> vertices;
  };
  std::vector<Batch> batches;
  int textInputStarts = 0;
  int textInputStops = 0;

  const char* name() const override { return "recording"; }
  engine::Size pixelSize() const override { return {800, 480}; }
  engine::Texture* createTexture(SDL_Surface* surface, const std::string& label) override;
  void destroyTexture(void*) override {}
  void beginFrame(engine::Color4) override {}
  void drawGeometry(engine::Texture* texture, const engine::Vertex* vertices, int vertexCount,
                    const int*, int) override {
    batches.push_back({texture, {vertices, vertices + vertexCount}});
  }
  void setClip(const engine::Rect*) override {}
  void endFrame() override {}
  bool saveScreenshot(const std::string&) override { return false; }
  void startTextInput() override { ++textInputStarts; }
  void stopTextInput() override { ++textInputStops; }

  std::vector<engine::Vertex> allVertices() const {
    std::vector<engine::Vertex> out;
    for (const Batch& b : batches) out.insert(out.end(), b.vertices.begin(), b.vertices.end());
    return out;
  }
};
