// One engine frame on the null backend: visiting the tree, batching quads for
// nowhere, running a timer and an action on every node. Reported per node,
// and the per-node cost at 50,000 nodes against that at 1,000, measured side
// by side, round by round (each round swaps the one tree into the scene).
// For information only: shipped levels have 501 to 1,991 nodes, and their
// goal is the frame of real levels (bench_level_frame).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <map>

#include "engine/action/Action.h"
#include "engine/core/Director.h"
#include "engine/render/Backend.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/BenchSupport.h"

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
engine::Node* buildTree(int count, engine::SpriteFrame* frame) {
  engine::Node* scene = engine::Node::create();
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

constexpr int kFew = 1000;
constexpr int kMany = 50000;

// The trees, kept across cases; one at a time hangs in the running scene.
struct Trees {
  engine::Scene* scene = nullptr;
  std::map<int, engine::RefPtr<engine::Node>> bySize;
  engine::Node* shown = nullptr;
};

Trees& trees() {
  static Trees t;
  return t;
}

bool setUp() {
  engine::Director& director = engine::Director::get();
  director.setBackend(engine::makeNullBackend({800, 480}));
  engine::SpriteFrame* frame = squareFrame();
  if (!frame) return false;
  Trees& t = trees();
  t.scene = engine::Scene::create();
  director.runScene(t.scene);
  for (int count : {kFew, 10000, kMany}) t.bySize[count] = buildTree(count, frame);
  director.stepFrame(kFrame);  // settle set-up autoreleases
  return true;
}

void show(int count) {
  Trees& t = trees();
  engine::Node* tree = t.bySize[count].get();
  if (t.shown == tree) return;
  if (t.shown) t.scene->remove(t.shown, false);  // keeps its timers and actions
  t.scene->add(tree);
  t.shown = tree;
}

void frame() { engine::Director::get().stepFrame(kFrame); }

void BM_NullFramePerNode(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  show(count);
  frame();
  for (auto _ : state) frame();
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["per_node"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_NullFramePerNode)->Arg(kFew)->Arg(10000)->Arg(kMany)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  const bool paired = benchsupport::wantsPaired(argc, argv);
  if (!setUp()) {
    std::fprintf(stderr, "engine_frame: no texture\n");
    return 1;
  }
  benchsupport::runBenchmarks(argc, argv);
  if (paired) {
    const auto r = benchsupport::pairedSides({frame, [] { show(kMany); frame(); }}, {frame, [] { show(kFew); frame(); }});
    std::printf("null frame: %.0f ns per node at %d nodes, %.0f ns at %d\n", r.bareSeconds * 1e9 / kFew, kFew,
                r.oursSeconds * 1e9 / kMany, kMany);
  }
  trees().bySize.clear();
  engine::Director::get().shutdown();
  return 0;
}
