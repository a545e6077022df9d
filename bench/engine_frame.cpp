// One engine frame on the null backend: visiting the tree, batching quads for
// nowhere, running a timer and an action on every node. Reported per node.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cmath>

#include "engine/action/Action.h"
#include "engine/core/Director.h"
#include "engine/render/Backend.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

engine::SpriteFrame* squareFrame() {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return nullptr;
  engine::Texture* texture = engine::TextureCache::get().fromSurface(surface, "bench/square");
  SDL_FreeSurface(surface);
  return texture ? engine::SpriteFrame::createWhole(texture) : nullptr;
}

// Nodes in groups of ten under plain parents, as a game screen nests them.
engine::Scene* buildScene(int count, engine::SpriteFrame* frame) {
  engine::Scene* scene = engine::Scene::create();
  engine::Node* group = nullptr;
  for (int i = 0; i < count; ++i) {
    if (i % 10 == 0) {
      group = engine::Node::create();
      group->setPosition(static_cast<float>(i % 800), static_cast<float>((i / 800) % 480));
      scene->add(group, i % 3);
    }
    engine::Sprite* sprite = engine::Sprite::createWithFrame(frame);
    sprite->setPosition(static_cast<float>(i % 7) * 10, static_cast<float>(i % 5) * 10);
    sprite->schedule("spin", [sprite](float dt) { sprite->setRotation(std::fmod(sprite->rotation() + dt * 90, 360.0f)); });
    sprite->run(engine::act::forever(engine::act::sequence(
        {engine::act::moveBy(0.5f, {20, 0}), engine::act::moveBy(0.5f, {-20, 0})})));
    group->add(sprite, i % 4 - 2);
  }
  return scene;
}

void BM_NullFramePerNode(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  engine::Director& director = engine::Director::get();
  director.setBackend(engine::makeNullBackend({800, 480}));
  engine::SpriteFrame* frame = squareFrame();
  if (!frame) {
    state.SkipWithError("no texture");
    return;
  }
  director.runScene(buildScene(count, frame));
  director.stepFrame(kFrame);  // settle set-up autoreleases
  for (auto _ : state) director.stepFrame(kFrame);
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["per_node"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  director.shutdown();
}

BENCHMARK(BM_NullFramePerNode)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
