// One rule tick and one movement tick of the play controller on a level of
// 40 actors, against the bare cost of visiting the same actor pairs (the
// fight, prey and enemy scans each pass over every pair). Prints each as a
// share of the 1/60 s frame and the ratio to the bare pass.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/ScreenSolution.h"
#include "core/Utility.h"
#include "engine/core/Director.h"
#include "engine/render/Backend.h"
#include "engine/render/SpriteFrame.h"
#include "engine/services/FileSystem.h"
#include "game/GameControl.h"
#include "game/GameSprite.h"
#include "gamescreen/GameLayer.h"
#include "support/BenchSupport.h"
#include "ui/SceneEx.h"

namespace {

constexpr int kColumns = 20;
constexpr int kRows = 12;
constexpr int kActors = 40;
constexpr double kFrame = 1.0 / 60.0;

GameControl* control = nullptr;
std::string levelDir;

// A survival level without a time limit, so nothing ever ends it. Nobody can
// win a fight (the attackers have power 0) and hunters never get scared, so
// they never shoot: the workload stays the same from tick to tick.
std::string levelText() {
  std::string grid;
  for (int i = 0; i < kColumns * kRows; ++i) grid += i ? "|1" : "1";
  std::string doc = "<level><bg matrix=\"" + std::to_string(kColumns) + "," + std::to_string(kRows) +
                    "\" imgSheet=\"tiles_meadow.plist\"><g imgs=\"meadow_grass_a.psd\">0,0,0,0</g></bg>"
                    "<special/><map>";
  for (const char* kind : {"fox", "duck", "rabbit", "wolf", "bear", "hunter"}) {
    doc += std::string("<") + kind + ">" + grid + "</" + kind + ">";
  }
  doc += "</map><sprite imgSheet=\"actors.plist\">";
  const char* kinds[] = {"fox", "duck", "rabbit", "wolf", "bear", "hunter"};
  for (int i = 0; i < kActors; ++i) {
    const char* kind = i == 0 ? "fox" : kinds[1 + (i % 5)];
    const bool attacker = i == 0 || i % 5 == 2 || i % 5 == 3;
    doc += std::string("<") + kind + " pos=\"" + std::to_string((i * 7) % kColumns) + "," +
           std::to_string((i * 5) % kRows) + "\" vwalk=\"60\" vrun=\"150\" eye=\"400\" nose=\"" +
           (std::string(kind) == "hunter" ? "1" : "150") + "\" power=\"" + (attacker ? "0" : "5") + "\"/>";
  }
  return doc + "</sprite></level>";
}

bool setUp() {
  static benchsupport::ScratchDir scratch;
  if (scratch.path().empty()) return false;
  levelDir = scratch.path();
  std::filesystem::create_directories(levelDir + "/level");
  std::ofstream(levelDir + "/level/01.xml") << levelText();
  engine::Director::get().setBackend(engine::makeNullBackend({800, 480}));
  engine::FileSystem::get().setSearchRoots({levelDir, benchsupport::assetsDir()});
  quorvane::ScreenSolution::init(quorvane::SizeF(800, 480));
  quorvane::Utility::seedRandom(1);
  engine::SpriteFrameCache::get().addSheet("480x800/sprite.plist");
  engine::SpriteFrameCache::get().addSheet("480x800/ctrl_sprite.plist");
  SceneEx* scene = SceneEx::create();
  engine::Director::get().runScene(scene);
  GameLayer* layer = GameLayer::create({800, 480});
  scene->add(layer);
  if (!layer->loadGame(1)) return false;
  control = layer->controller();
  engine::ReleasePool::get().drain();
  return control && control->sprites()->count() == kActors;
}

void BM_BareActorPairs(benchmark::State& state) {
  std::vector<GameSprite*> actors;
  for (engine::Ref* r : *control->sprites()) actors.push_back(static_cast<GameSprite*>(r));
  for (auto _ : state) {
    int touching = 0;
    float near = 0;
    // Three passes over every pair, as fights, prey and enemies take.
    for (GameSprite* a : actors) {
      const quorvane::RectF box = a->getBoundRect();
      for (GameSprite* b : actors) touching += box.intersects(b->getBoundRect()) ? 1 : 0;
    }
    for (int pass = 0; pass < 2; ++pass) {
      for (GameSprite* a : actors) {
        for (GameSprite* b : actors) near += a->position().distance(b->position());
      }
    }
    benchmark::DoNotOptimize(touching);
    benchmark::DoNotOptimize(near);
  }
}
BENCHMARK(BM_BareActorPairs)->Unit(benchmark::kMicrosecond);

void BM_RuleTick(benchmark::State& state) {
  for (auto _ : state) control->doUpdate(0.1f);
  engine::ReleasePool::get().drain();
}
BENCHMARK(BM_RuleTick)->Unit(benchmark::kMicrosecond);

void BM_MovementTick(benchmark::State& state) {
  for (auto _ : state) control->doSpriteMove(static_cast<float>(kFrame));
  engine::ReleasePool::get().drain();
}
BENCHMARK(BM_MovementTick)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (!setUp()) {
    std::fprintf(stderr, "rules_tick: the bench level or its art did not load\n");
    return 1;
  }
  auto micros = benchsupport::runBenchmarks(argc, argv);  // every case is in microseconds
  const double bare = micros["BM_BareActorPairs"] * 1e-6;
  for (const char* name : {"BM_RuleTick", "BM_MovementTick"}) {
    const double t = micros[name] * 1e-6;
    if (t <= 0) continue;
    std::printf("%s: %.4f of a 1/60 s frame", name, t / kFrame);
    if (bare > 0) std::printf(", %.1f x the bare pair pass", t / bare);
    std::printf("\n");
  }
  if (bare > 0) std::printf("BM_BareActorPairs: %.4f of a frame\n", bare / kFrame);
  engine::Director::get().shutdown();
  return 0;
}
