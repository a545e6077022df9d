// One 60 Hz step of 100 playing animated sprites, against writing the same
// key-frame values (each part's stored frame for the next frame number) into
// as many plain nodes. The ratio is measured side by side, round by round.
#include <benchmark/benchmark.h>

#include <algorithm>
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

// A part as plain data: a node and the key frames it shows.
struct PlainPart {
  engine::Node* node;
  const std::vector<quorvane::AEFrame*>* frames;
};

// The floor's own animation: its parts and the frame number it is at.
struct PlainAnimation {
  std::vector<PlainPart> parts;
  int frame = 0;
  int count = 1;
};

struct Bench {
  quorvane::SpriteManager cache;
  std::vector<quorvane::SpriteAE*> sprites;  // held by the scene
  std::vector<PlainAnimation> plain;         // one per sprite, plain nodes held by the scene
  size_t parts = 0;
  engine::Scene* scene = nullptr;
};

Bench* bench = nullptr;

void plainParts(const quorvane::AEElement* element, engine::Scene* scene, PlainAnimation& out) {
  engine::Sprite* node = engine::Sprite::create();
  scene->add(node);
  out.parts.push_back({node, element->frames()});
  if (const auto* children = element->elements()) {
    for (const quorvane::AEElement* child : *children) plainParts(child, scene, out);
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
  for (int i = 0; i < kSprites; ++i) {
    const std::string name = kFolder + quorvane::kGameAnimations[i % quorvane::kGameAnimationCount].fileName;
    quorvane::SpriteAE* sprite = bench->cache.createSpriteAE(name.c_str());
    if (!sprite) return false;
    bench->scene->add(sprite);
    sprite->doPlay();
    bench->sprites.push_back(sprite);
    PlainAnimation plain;
    for (const quorvane::AEElement* top : bench->cache.getAnime(name.c_str())->elements()) {
      plainParts(top, bench->scene, plain);
    }
    plain.count = std::max(1, sprite->anime()->countFrame());
    bench->parts += plain.parts.size();
    bench->plain.push_back(std::move(plain));
  }
  engine::ReleasePool::get().drain();
  return true;
}

// Every part of every animation gets the stored values of the next frame.
void writeKeyFrames() {
  for (PlainAnimation& a : bench->plain) {
    a.frame = a.frame + 1 < a.count ? a.frame + 1 : 0;
    for (const PlainPart& part : a.parts) {
      if (part.frames->empty()) continue;
      const size_t n = static_cast<size_t>(a.frame) < part.frames->size() ? static_cast<size_t>(a.frame) : 0;
      const quorvane::AEFrame& frame = *(*part.frames)[n];
      part.node->setAnchor(frame.anchor);
      part.node->setPosition(frame.position);
      part.node->setScaleX(frame.scale.x);
      part.node->setScaleY(frame.scale.y);
      part.node->setOpacity(static_cast<uint8_t>(frame.opacity));
      part.node->setRotation(frame.rotation);
    }
  }
  benchmark::ClobberMemory();
}

void stepSprites() {
  for (quorvane::SpriteAE* sprite : bench->sprites) sprite->tick(quorvane::SpriteAE::kTickInterval);
  benchmark::ClobberMemory();
}

void BM_WriteKeyFrames(benchmark::State& state) {
  for (auto _ : state) writeKeyFrames();
  state.counters["parts"] = static_cast<double>(bench->parts);
}
BENCHMARK(BM_WriteKeyFrames)->Unit(benchmark::kMicrosecond);

void BM_StepPlayingSprites(benchmark::State& state) {
  for (auto _ : state) stepSprites();
  state.counters["sprites"] = kSprites;
}
BENCHMARK(BM_StepPlayingSprites)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  const bool paired = benchsupport::wantsPaired(argc, argv);
  if (!setUp()) {
    std::fprintf(stderr, "anim_step: the animation set or its sheets did not load\n");
    return 1;
  }
  benchsupport::runBenchmarks(argc, argv);
  if (paired) {
    const auto r = benchsupport::pairedRatio(stepSprites, writeKeyFrames);
    benchsupport::printAim("animation step / writing the same key frames", r.ratio, 1.5);
  }
  engine::Director::get().shutdown();
  delete bench;
  return 0;
}
