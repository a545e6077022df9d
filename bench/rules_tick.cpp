// The play controller's rule tick and movement tick for 4, 19 and 40 actors
// (real levels have 4 to 19), each against a single pass over the same
// actors, and the rule tick against the actor pairs it has to look at.
// Ratios are measured side by side, round by round.
//
// The actors walk: every actor starts on its own cell two cells from the
// next and walks to the next cell and back, over and over (a way that runs
// out is given again off the clock). Nobody can fight, since no attacker has
// the power to take anyone, so the level never ends and the work stays the
// same from tick to tick while every scan still runs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/ScreenSolution.h"
#include "core/Utility.h"
#include "engine/core/Director.h"
#include "engine/render/Backend.h"
#include "engine/render/SpriteFrame.h"
#include "engine/services/FileSystem.h"
#include "game/GameControl.h"
#include "game/GameRules.h"
#include "game/GameSprite.h"
#include "gamescreen/GameLayer.h"
#include "support/BenchSupport.h"
#include "ui/SceneEx.h"

namespace {

constexpr int kColumns = 48;
constexpr int kRows = 28;
constexpr int kCounts[] = {4, 19, 40};
constexpr int kCountsN = sizeof kCounts / sizeof kCounts[0];
constexpr float kRuleDt = 0.1f;
constexpr float kMoveDt = 1.0f / 60.0f;
constexpr float kWalkCell = 40;  // pixels
constexpr double kAim = 1.5;

GameControl* controls[kCountsN] = {};
GameLayer* layers[kCountsN] = {};

// A survival level without a time limit, so nothing ever ends it.
std::string levelText(int actors) {
  std::string grid;
  for (int i = 0; i < kColumns * kRows; ++i) grid += i ? "|1" : "1";
  std::string doc = "<level><bg matrix=\"" + std::to_string(kColumns) + "," + std::to_string(kRows) +
                    "\" imgSheet=\"tiles_meadow.plist\"><g imgs=\"meadow_grass_a.psd\">0,0,0,0</g></bg>"
                    "<special/><map>";
  const KindTable& kinds = GameRules::kinds();
  for (const ActorKind& kind : kinds.rows()) doc += "<" + kind.name + ">" + grid + "</" + kind.name + ">";
  doc += "</map><sprite imgSheet=\"actors.plist\">";
  for (int i = 0; i < actors; ++i) {
    const int kind = i == 0 ? 0 : 1 + i % (kinds.count() - 1);
    const std::string& name = kinds.row(kind).name;
    // Attackers can take nobody (power 0 against 5); attackers never touch.
    const bool attacker = GameRules::attacks(kind);
    doc += "<" + name + " pos=\"" + std::to_string(2 * (i % (kColumns / 2))) + "," +
           std::to_string(2 * (i / (kColumns / 2))) + "\" vwalk=\"60\" vrun=\"120\" eye=\"400\" nose=\"150\" power=\"" +
           (attacker ? "0" : "5") + "\"/>";
  }
  return doc + "</sprite></level>";
}

// Where each actor started.
std::map<const GameSprite*, quorvane::PointF>& homes() {
  static std::map<const GameSprite*, quorvane::PointF> h;
  return h;
}

// Walking to the next cell and back, for every actor whose way ran out.
void keepWalking(GameControl* control) {
  for (engine::Ref* r : *control->sprites()) {
    auto* actor = static_cast<GameSprite*>(r);
    if (actor->path().size() > 1) continue;
    const quorvane::PointF home = homes()[actor];
    const std::vector<quorvane::PointF> way{{home.x + kWalkCell, home.y}, home};
    actor->doPlayAnimation(GameSprite::kStateWalk, &way);
  }
}

// The share of actors that moved over a second of play.
double movingShare(GameControl* control) {
  std::vector<quorvane::PointF> before;
  for (engine::Ref* r : *control->sprites()) before.push_back(static_cast<GameSprite*>(r)->position());
  for (int t = 0; t < 60; ++t) {
    control->doSpriteMove(kMoveDt);
    keepWalking(control);
  }
  size_t moved = 0, i = 0;
  for (engine::Ref* r : *control->sprites()) {
    if (i < before.size() && static_cast<GameSprite*>(r)->position().distance(before[i]) > 0) ++moved;
    ++i;
  }
  return before.empty() ? 0 : static_cast<double>(moved) / static_cast<double>(before.size());
}

bool setUp(const std::string& dir) {
  std::filesystem::create_directories(dir + "/level");
  for (int n = 0; n < kCountsN; ++n) {
    std::ofstream(dir + "/level/" + (n < 9 ? "0" : "") + std::to_string(n + 1) + ".xml") << levelText(kCounts[n]);
  }
  engine::Director::get().setBackend(engine::makeNullBackend({800, 480}));
  engine::FileSystem::get().setSearchRoots({dir, benchsupport::assetsDir()});
  quorvane::ScreenSolution::init(quorvane::SizeF(800, 480));
  quorvane::Utility::seedRandom(1);
  engine::SpriteFrameCache::get().addSheet("480x800/sprite.plist");
  engine::SpriteFrameCache::get().addSheet("480x800/ctrl_sprite.plist");
  SceneEx* scene = SceneEx::create();
  engine::Director::get().runScene(scene);
  for (int n = 0; n < kCountsN; ++n) {
    GameLayer* layer = GameLayer::create({800, 480});
    scene->add(layer);
    if (!layer->loadGame(n + 1)) return false;
    controls[n] = layer->controller();
    if (!controls[n] || controls[n]->sprites()->count() != static_cast<size_t>(kCounts[n])) return false;
    layers[n] = layer;
    for (engine::Ref* r : *controls[n]->sprites()) {
      const auto* actor = static_cast<const GameSprite*>(r);
      homes()[actor] = actor->position();
    }
    // Let everyone pick a way and get going before measuring.
    for (int t = 0; t < 30; ++t) {
      controls[n]->doUpdate(kRuleDt);
      keepWalking(controls[n]);
      controls[n]->doSpriteMove(kMoveDt);
    }
  }
  engine::ReleasePool::get().drain();
  return true;
}

int indexOf(int count) {
  for (int n = 0; n < kCountsN; ++n) {
    if (kCounts[n] == count) return n;
  }
  return 0;
}

// Held: an actor may leave the level while the game plays on (a duck into
// its hole).
using Actors = std::vector<engine::RefPtr<GameSprite>>;

Actors actorsOf(GameControl* control) {
  Actors actors;
  for (engine::Ref* r : *control->sprites()) actors.emplace_back(static_cast<GameSprite*>(r));
  return actors;
}

// The floor of both ticks: one pass over the actors, reading each one's
// place and writing it back, as a step does.
void singlePass(const Actors& actors) {
  float sum = 0;
  for (const engine::RefPtr<GameSprite>& held : actors) {
    GameSprite* a = held.get();
    const quorvane::PointF p = a->position();
    a->setPosition(p);
    sum += p.x;
  }
  benchmark::DoNotOptimize(sum);
}

// The pairs the rule tick has to look at, and nothing more: each attacker
// against every actor (contact), each actor that hunts and has lost sight
// of its prey against every actor (prey), each actor that flees against
// every actor (enemies).
void rulePairs(const Actors& actors) {
  int touching = 0;
  float near = 0;
  for (const engine::RefPtr<GameSprite>& held : actors) {
    GameSprite* a = held.get();
    const int type = a->typeId();
    if (GameRules::attacks(type)) {
      const quorvane::RectF box = a->getBoundRect();
      for (const engine::RefPtr<GameSprite>& b : actors) touching += b.get() != a && box.intersects(b->getBoundRect()) ? 1 : 0;
    }
    if (type == GameSprite::kFox) continue;
    const quorvane::PointF p = a->position();
    // Prey still in sight needs no new search.
    GameSprite* prey = a->prey();
    const bool keepsPrey = prey && p.distance(prey->position()) <= (prey->hidden() ? a->noseRadius() : a->eyeRadius());
    for (size_t i = 0; !keepsPrey && i < actors.size(); ++i) {
      if (GameRules::preyValid(type, actors[i]->typeId())) near += p.distance(actors[i]->position());
    }
    for (const engine::RefPtr<GameSprite>& b : actors) {
      if (GameRules::enemyValid(type, b->typeId())) near += p.distance(b->position());
    }
  }
  benchmark::DoNotOptimize(touching);
  benchmark::DoNotOptimize(near);
}

void BM_SinglePass(benchmark::State& state) {
  const auto actors = actorsOf(controls[indexOf(static_cast<int>(state.range(0)))]);
  for (auto _ : state) singlePass(actors);
}

void BM_RulePairs(benchmark::State& state) {
  const auto actors = actorsOf(controls[indexOf(static_cast<int>(state.range(0)))]);
  for (auto _ : state) rulePairs(actors);
}

void BM_RuleTick(benchmark::State& state) {
  GameControl* control = controls[indexOf(static_cast<int>(state.range(0)))];
  for (auto _ : state) control->doUpdate(kRuleDt);
  engine::ReleasePool::get().drain();
}

void BM_MovementTick(benchmark::State& state) {
  GameControl* control = controls[indexOf(static_cast<int>(state.range(0)))];
  for (auto _ : state) {
    control->doSpriteMove(kMoveDt);
    state.PauseTiming();
    keepWalking(control);
    state.ResumeTiming();
  }
  engine::ReleasePool::get().drain();
}

void counts(benchmark::internal::Benchmark* b) {
  for (int n : kCounts) b->Arg(n);
  b->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_SinglePass)->Apply(counts);
BENCHMARK(BM_RulePairs)->Apply(counts);
BENCHMARK(BM_RuleTick)->Apply(counts);
BENCHMARK(BM_MovementTick)->Apply(counts);

}  // namespace

int main(int argc, char** argv) {
  const bool paired = benchsupport::wantsPaired(argc, argv);
  benchsupport::ScratchDir scratch;
  if (scratch.path().empty() || !setUp(scratch.path())) {
    std::fprintf(stderr, "rules_tick: the bench levels or their art did not load\n");
    return 1;
  }
  benchsupport::runBenchmarks(argc, argv);
  if (paired) {
    for (int n = 0; n < kCountsN; ++n) {
      GameControl* control = controls[n];
      const auto actors = actorsOf(control);
      const auto pass = [&actors] { singlePass(actors); };
      const auto move = benchsupport::pairedRatio([control] { control->doSpriteMove(kMoveDt); }, pass,
                                                  [control] { keepWalking(control); });
      const auto rule = benchsupport::pairedRatio([control] { control->doUpdate(kRuleDt); }, pass);
      const auto pairs = benchsupport::pairedRatio([control] { control->doUpdate(kRuleDt); },
                                                   [&actors] { rulePairs(actors); });
      std::printf("%3d actors (%.0f %% moving): movement tick %.2f us, rule tick %.2f us; "
                  "rule tick / single pass = %.2f\n",
                  kCounts[n], 100 * movingShare(control), move.oursSeconds * 1e6, rule.oursSeconds * 1e6, rule.ratio);
      char what[96];
      std::snprintf(what, sizeof what, "movement tick / single pass, %d moving actors", kCounts[n]);
      benchsupport::printRatio(what, move.oursSeconds, move.bareSeconds);
      std::snprintf(what, sizeof what, "rule tick / the actor pairs it looks at, %d actors", kCounts[n]);
      benchsupport::printAim(what, pairs.ratio, kAim);
    }
  }
  engine::Director::get().shutdown();
  return 0;
}
