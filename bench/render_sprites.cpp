// N sprites from one sheet, moving and rotating every frame, drawn by the
// engine on the surface backend, against the same quads handed straight to
// SDL_RenderGeometry on an identical software renderer. Prints the ratio for
// each N (the aim: the engine within 1.15 times the bare drawing). A second
// case measures a frame of the null backend (visit and timers, no pixels).
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/render/Backend.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/FileSystem.h"
#include "support/BenchSupport.h"

namespace {

constexpr int kWidth = 800, kHeight = 480;
constexpr int kSheetSize = 64, kCell = 16;  // a 4x4 grid of frames
constexpr float kDt = 1.0f / 60.0f;
const char* const kFrameNames[4] = {"a.png", "b.png", "c.png", "d.png"};

std::string scratchDir;

bool writeSheet() {
  static benchsupport::ScratchDir scratch;
  if (scratch.path().empty()) return false;
  scratchDir = scratch.path();

  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSheetSize, kSheetSize, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  for (int y = 0; y < kSheetSize; ++y) {
    auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < kSheetSize; ++x) {
      bool edge = x % kCell == 0 || y % kCell == 0;
      row[4 * x + 0] = uint8_t(x * 4);
      row[4 * x + 1] = uint8_t(y * 4);
      row[4 * x + 2] = 160;
      row[4 * x + 3] = edge ? 0 : 255;
    }
  }
  bool ok = IMG_SavePNG(s, (scratchDir + "/bench.png").c_str()) == 0;
  SDL_FreeSurface(s);

  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                    "<key>frames</key><dict>";
  for (int i = 0; i < 4; ++i) {
    char rect[64];
    std::snprintf(rect, sizeof rect, "{{%d,%d},{%d,%d}}", i * kCell, 0, kCell, kCell);
    xml += std::string("<key>") + kFrameNames[i] + "</key><dict><key>frame</key><string>" + rect +
           "</string><key>rotated</key><false/></dict>";
  }
  xml += "</dict><key>metadata</key><dict><key>textureFileName</key><string>bench.png</string>"
         "</dict></dict></plist>";
  std::ofstream(scratchDir + "/bench.plist") << xml;
  return ok;
}

// Where sprite i is in frame f: every sprite moves and turns each frame.
struct Pose {
  float x, y, degrees;
};

Pose poseOf(int i, long frame) {
  float t = float(frame) * kDt;
  float x = float((i * 37) % (kWidth - 40) + 20) + 15.0f * std::sin(t * 3.0f + float(i));
  float y = float((i * 53) % (kHeight - 40) + 20) + 15.0f * std::cos(t * 2.0f + float(i));
  return {x, y, std::fmod(float(i * 7) + float(frame) * 3.0f, 360.0f) + 0.5f};
}

// ---- the engine ----

struct EngineScene {
  engine::Scene* scene = nullptr;  // retained
  std::vector<engine::Sprite*> sprites;
  long frame = 0;
};

EngineScene* buildEngineScene(int count) {
  auto* s = new EngineScene();
  s->scene = engine::Scene::create();
  s->scene->retain();
  for (int i = 0; i < count; ++i) {
    engine::Sprite* sprite = engine::Sprite::createWithFrameName(kFrameNames[i % 4]);
    if (!sprite) return nullptr;
    s->scene->add(sprite);
    s->sprites.push_back(sprite);
  }
  engine::Director::get().runScene(s->scene);
  engine::ReleasePool::get().drain();
  return s;
}

void freeEngineScene(EngineScene* s) {
  if (!s) return;
  s->scene->release();
  delete s;
}

void BM_EngineSprites(benchmark::State& state) {
  engine::Director& director = engine::Director::get();
  director.setBackend(engine::makeSurfaceBackend({kWidth, kHeight}));
  engine::FileSystem::get().setSearchRoots({scratchDir});
  if (!director.backend() || !engine::SpriteFrameCache::get().addSheet("bench.plist")) {
    state.SkipWithError("surface backend or sheet unavailable");
    return;
  }
  EngineScene* s = buildEngineScene(int(state.range(0)));
  if (!s) {
    state.SkipWithError("sprites did not load");
    return;
  }
  for (auto _ : state) {
    for (size_t i = 0; i < s->sprites.size(); ++i) {
      Pose p = poseOf(int(i), s->frame);
      s->sprites[i]->setPosition(p.x, p.y);
      s->sprites[i]->setRotation(p.degrees);
    }
    director.stepFrame(kDt);
    ++s->frame;
  }
  state.counters["sprites"] = double(state.range(0));
  freeEngineScene(s);
  director.shutdown();
}
BENCHMARK(BM_EngineSprites)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// ---- bare SDL: the same quads, one SDL_RenderGeometry call per frame ----

void BM_BareRenderGeometry(benchmark::State& state) {
  const int count = int(state.range(0));
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
  SDL_Surface* image = IMG_Load((scratchDir + "/bench.png").c_str());
  SDL_Texture* texture = renderer && image ? SDL_CreateTextureFromSurface(renderer, image) : nullptr;
  if (!texture) {
    state.SkipWithError("software renderer unavailable");
  } else {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    std::vector<SDL_Vertex> vertices(size_t(count) * 4);
    std::vector<int> indices(size_t(count) * 6);
    for (int i = 0; i < count; ++i) {
      const int quad[6] = {0, 1, 2, 2, 1, 3};
      for (int k = 0; k < 6; ++k) indices[size_t(i * 6 + k)] = i * 4 + quad[k];
    }
    const float half = kCell * 0.5f, texel = 1.0f / kSheetSize;
    long frame = 0;
    for (auto _ : state) {
      for (int i = 0; i < count; ++i) {
        Pose p = poseOf(i, frame);
        float rad = p.degrees * float(M_PI) / 180.0f;
        float c = std::cos(rad), s = std::sin(rad);
        float u0 = float((i % 4) * kCell) * texel, u1 = u0 + kCell * texel;
        float v0 = 0, v1 = kCell * texel;
        const float corner[4][2] = {{-half, -half}, {half, -half}, {-half, half}, {half, half}};
        const float uv[4][2] = {{u0, v1}, {u1, v1}, {u0, v0}, {u1, v0}};
        for (int k = 0; k < 4; ++k) {
          // Clockwise on screen in y-up space, then flipped to SDL's y-down.
          float x = corner[k][0] * c + corner[k][1] * s + p.x;
          float y = -corner[k][0] * s + corner[k][1] * c + p.y;
          vertices[size_t(i * 4 + k)] = {{x, kHeight - y}, {255, 255, 255, 255}, {uv[k][0], uv[k][1]}};
        }
      }
      SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
      SDL_RenderClear(renderer);
      SDL_RenderGeometry(renderer, texture, vertices.data(), int(vertices.size()), indices.data(),
                         int(indices.size()));
      SDL_RenderFlush(renderer);
      ++frame;
    }
  }
  state.counters["sprites"] = double(count);
  if (texture) SDL_DestroyTexture(texture);
  if (image) SDL_FreeSurface(image);
  if (renderer) SDL_DestroyRenderer(renderer);
  if (target) SDL_FreeSurface(target);
}
BENCHMARK(BM_BareRenderGeometry)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// ---- a frame on the null backend, per node ----

void BM_NullFramePerNode(benchmark::State& state) {
  engine::Director& director = engine::Director::get();
  director.setBackend(engine::makeNullBackend({kWidth, kHeight}));
  engine::FileSystem::get().setSearchRoots({scratchDir});
  if (!engine::SpriteFrameCache::get().addSheet("bench.plist")) {
    state.SkipWithError("sheet unavailable");
    return;
  }
  EngineScene* s = buildEngineScene(int(state.range(0)));
  if (!s) {
    state.SkipWithError("sprites did not load");
    return;
  }
  long ticks = 0;
  for (engine::Sprite* sprite : s->sprites) {
    sprite->schedule("turn", [sprite, &ticks](float dt) {
      sprite->setRotation(sprite->rotation() + 90.0f * dt);
      ++ticks;
    });
  }
  for (auto _ : state) director.stepFrame(kDt);
  benchmark::DoNotOptimize(ticks);
  state.SetItemsProcessed(state.iterations() * state.range(0));  // items = nodes
  freeEngineScene(s);
  director.shutdown();
}
BENCHMARK(BM_NullFramePerNode)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  if (!writeSheet()) {
    std::fprintf(stderr, "render_sprites: could not write the test sheet\n");
    return 1;
  }
  auto times = benchsupport::runBenchmarks(argc, argv);
  for (const char* n : {"1000", "10000"}) {
    double ours = times[std::string("BM_EngineSprites/") + n];
    double bare = times[std::string("BM_BareRenderGeometry/") + n];
    if (ours > 0 && bare > 0)
      std::printf("%s sprites: engine / bare SDL_RenderGeometry = %.3f (aim: at most 1.15)\n", n,
                  ours / bare);
  }
  auto null = times.find("BM_NullFramePerNode/10000");
  if (null != times.end())
    std::printf("null backend frame: %.1f ns per node\n", null->second * 1000.0 / 10000.0);
  return 0;
}
