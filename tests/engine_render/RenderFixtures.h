#pragma once
// Small helpers for the render tests: PNGs made on the spot and a backend
// that records what reaches it (scratch folders and picture reads come from
// tests/support).
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/render/Backend.h"
#include "engine/render/Canvas.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"
#include "engine/services/FileSystem.h"
#include "support/PictureCheck.h"
#include "support/TempDir.h"

namespace rendertest {

using engine::Color4;
using engine::Rect;
using engine::Size;
using engine::Vec2;

using testsupport::Picture;
using testsupport::readFile;
using testsupport::readPicture;
using testsupport::TempDir;

using PixelFn = std::function<Color4(int x, int y)>;  // y down, as in the file

inline bool writePng(const std::string& path, int w, int h, const PixelFn& pixel) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  for (int y = 0; y < h; ++y) {
    auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < w; ++x) {
      Color4 c = pixel(x, y);
      row[4 * x + 0] = c.r;
      row[4 * x + 1] = c.g;
      row[4 * x + 2] = c.b;
      row[4 * x + 3] = c.a;
    }
  }
  bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  SDL_FreeSurface(s);
  return ok;
}

// The test sheet's picture: a 3x2 "flag" of six colours, stored upright at
// (0,0) and turned clockwise at (4,0); a 2x2 grey block at (0,4).
inline Color4 flagColor(int u, int v) {  // u right, v down the upright image
  return {uint8_t(40 + 80 * u), uint8_t(40 + 160 * v), 200, 255};
}

inline bool writeFlagTexture(const std::string& path) {
  return writePng(path, 8, 8, [](int x, int y) -> Color4 {
    if (x < 3 && y < 2) return flagColor(x, y);
    if (x >= 4 && x < 6 && y < 3) return flagColor(y, 1 - (x - 4));  // turned clockwise
    if (x < 2 && y >= 4 && y < 6) return {128, 128, 128, 255};
    return {0, 0, 0, 0};
  });
}

inline std::string fixturePath(const std::string& name) {
  return std::string(KESTRUNE_FIXTURES) + "/render/" + name;
}

// Remembers every call; textures get made-up non-null handles.
class RecordingBackend : public engine::Backend {
 public:
  struct Draw {
    engine::Texture* texture;
    std::vector<engine::Vertex> vertices;
    std::vector<int> indices;
    bool clipped;
    Rect clip;
  };

  explicit RecordingBackend(Size size = {800, 480}) : size_(size) {}
  const char* name() const override { return "recording"; }
  Size pixelSize() const override { return size_; }
  engine::Texture* createTexture(SDL_Surface* surface, const std::string& label) override {
    auto* t = new engine::Texture(surface->w, surface->h,
                                  reinterpret_cast<void*>(static_cast<uintptr_t>(++made)), label);
    t->autorelease();
    return t;
  }
  void destroyTexture(void* handle) override { destroyed.push_back(handle); }
  void beginFrame(Color4) override { ++frames; }
  void drawGeometry(engine::Texture* texture, const engine::Vertex* v, int vn, const int* idx,
                    int in) override {
    draws.push_back({texture, {v, v + vn}, {idx, idx + in}, clipped_, clip_});
  }
  void setClip(const Rect* r) override {
    clipped_ = r != nullptr;
    if (r) clip_ = *r;
    clipCalls.push_back(r ? *r : Rect(-1, -1, -1, -1));
  }
  void endFrame() override {}
  bool saveScreenshot(const std::string&) override { return false; }

  std::vector<Draw> draws;
  std::vector<Rect> clipCalls;  // (-1,-1,-1,-1) stands for "no clip"
  std::vector<void*> destroyed;
  int made = 0;
  int frames = 0;

 private:
  Size size_;
  bool clipped_ = false;
  Rect clip_;
};

// Installs a backend and a file root for one test and tears both down.
class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir.path().empty());
    engine::FileSystem::get().setSearchRoots({dir.path()});
  }
  void TearDown() override {
    engine::Director::get().shutdown();
    engine::FileSystem::get().setSearchRoots({});
  }
  RecordingBackend* useRecording(Size size = {800, 480}) {
    auto b = std::make_unique<RecordingBackend>(size);
    RecordingBackend* raw = b.get();
    engine::Director::get().setBackend(std::move(b));
    return raw;
  }
  bool useSurface(Size size) {
    auto b = engine::makeSurfaceBackend(size);
    if (!b) return false;
    engine::Director::get().setBackend(std::move(b));
    return true;
  }

  TempDir dir{"kestrune-render"};
};

}  // namespace rendertest
