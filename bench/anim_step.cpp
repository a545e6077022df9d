// One 60 Hz step of 100 playing animated sprites, against writing the same
// key-frame values into the same number of plain nodes. Prints the ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "anim/GameAnimations.h"
#include "anim/SpriteAE.h"
#include "anim/SpriteAEElement.h"
#include "anim/SpriteManager.h"
#include "engine/core/Director.h"
#include "engine/render/Backend.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/FileSystem.h"
#include "support/BenchSupport.h"

namespace {

constexpr int kSprites = 100;
const std::string kFolder = "480x800/";

struct Bench {
  quorvane::SpriteManager cache;
  std::vector<quorvane::SpriteAE*> sprites;  // held by the scene
  std::vector<engine::Node*> plainNodes;     // one per part of those sprites
  engine::Scene* scene = nullptr;
};

Bench* bench = nullptr;

void countParts(quorvane::SpriteAEElement* part, size_t& parts) {
  ++parts;
  for (engine::Ref* child : *part->childSprites()) {
    countParts(static_cast<quorvane::SpriteAEElement*>(child), parts);
  }
}

bool setUp() {
  engine::Director::get().setBackend(engine::makeNullBackend({800, 480}));
  engine::FileSystem::get().setSearchRoots({benchsupport::assetsDir()});
  auto& frames = engine::SpriteFrameCache::get();
  if (!frames.addSheet(kFolder + "sprite.plist") || !frames.addSheet(kFolder + "actors.plist")) return false;
  bench = new Bench();
  if (quorvane::loadGameAnimations(bench->cache, kFolder) != quorvane::kGameAnimationCount) return false;
  bench->scene = engine::Scene::create();
  engine::Director::get().runScene(bench->scene);
  size_t parts = 0;
  for (int i = 0; i < kSprites; ++i) {
    const std::string name = kFolder + quorvane::kGameAnimations[i % quorvane::kGameAnimationCount].fileName;
    quorvane::SpriteAE* sprite = bench->cache.createSpriteAE(name.c_str());
    if (!sprite) return false;
    bench->scene->add(sprite);
    sprite->doPlay();
    bench->sprites.push_back(sprite);
    for (engine::Ref* top : *sprite->elementSprites()) {
      countParts(static_cast<quorvane::SpriteAEElement*>(top), parts);
    }
  }
  for (size_t i = 0; i < parts; ++i) {
    engine::Sprite* node = engine::Sprite::create();
    bench->scene->add(node);
    bench->plainNodes.push_back(node);
  }
  engine::ReleasePool::get().drain();
  return true;
}

void BM_WritePlainNodes(benchmark::State& state) {
  const quorvane::AEFrame frame;
  for (auto _ : state) {
    for (engine::Node* node : bench->plainNodes) {
      node->setAnchor(frame.anchor);
      node->setPosition(frame.position);
      node->setScaleX(frame.scale.x);
      node->setScaleY(frame.scale.y);
      node->setOpacity(static_cast<uint8_t>(frame.opacity));
      node->setRotation(frame.rotation);
    }
    benchmark::ClobberMemory();
  }
  state.counters["nodes"] = static_cast<double>(bench->plainNodes.size());
}
BENCHMARK(BM_WritePlainNodes)->Unit(benchmark::kMicrosecond);

void BM_StepPlayingSprites(benchmark::State& state) {
  for (auto _ : state) {
    for (quorvane::SpriteAE* sprite : bench->sprites) sprite->tick(quorvane::SpriteAE::kTickInterval);
    benchmark::ClobberMemory();
  }
  state.counters["sprites"] = kSprites;
}
BENCHMARK(BM_StepPlayingSprites)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (!setUp()) {
    std::fprintf(stderr, "anim_step: the animation set or its sheets did not load\n");
    return 1;
  }
  auto times = benchsupport::runBenchmarks(argc, argv);
  benchsupport::printRatio("step / bare node writes", times["BM_StepPlayingSprites"],
                           times["BM_WritePlainNodes"]);
  engine::Director::get().shutdown();
  delete bench;
  return 0;
}
