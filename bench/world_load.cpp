// The level map: loading the largest level document into the map, and the
// whole level with its actors as the play screen loads it, against expat
// parsing the same bytes; path queries against reading as many grid cells.
// Shipped levels 1, 9 and 28 are loaded whole twice over: first as in a new
// session (the animation documents not yet read) and warm (read before),
// each with its teardown on the clock, against reading and parsing the
// level file. The load ratios are measured side by side, round by round.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/ScreenSolution.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/render/Backend.h"
#include "engine/render/SpriteFrame.h"
#include "engine/services/FileSystem.h"
#include "game/GameBg.h"
#include "game/GameControl.h"
#include "gamescreen/GameLayer.h"
#include "support/BareParse.h"
#include "support/BenchSupport.h"
#include "ui/SceneEx.h"
#include "xml/XmlNode.h"
#include "xml/XmlParser.h"

namespace {

using benchsupport::bareParse;

using quorvane::MatrixElement;

int gLevel = 0;           // the largest of the 28
// A whole level, its teardown on the clock, against reading and parsing its
// file; the first load of a session also reads the animation documents.
constexpr double kWarmLoadAim = 15.0;
constexpr double kFirstLoadAim = 150.0;
std::string gLevelPath;
std::string gLevelText;

void findLargestLevel() {
  for (int level = 1; level <= 28; ++level) {
    char path[32];
    std::snprintf(path, sizeof path, "level/%02d.xml", level);
    std::string text;
    if (engine::FileSystem::get().read(path, text) && text.size() > gLevelText.size()) {
      gLevelText = std::move(text);
      gLevelPath = path;
      gLevel = level;
    }
  }
}

// The floor of a whole load, which starts from the file: read, then parse.
bool bareReadAndParse(const std::string& path = gLevelPath) {
  std::string text;
  return engine::FileSystem::get().read(path, text) && bareParse(text);
}

// From the bytes to a loaded map: the tree, the checks, cells, tiles,
// specials and grids. The map is kept for the caller to drop.
GameBg* loadMap() {
  std::unique_ptr<quorvane::XmlNode> doc(quorvane::XmlParser::parseText(gLevelText));
  GameBg* map = GameBg::create();
  if (!doc || !map->loadLevel(doc.get())) return nullptr;
  return map;
}

// The play screen loading the level from its file: map, actors, timers.
GameLayer* gLayer = nullptr;

bool loadWholeLevel(int level = gLevel) {
  gLayer = GameLayer::create({800, 480});
  engine::Director::get().runningScene()->add(gLayer);
  return gLayer->loadGame(level);
}

void dropWholeLevel() {
  if (gLayer) gLayer->removeFromParent();
  gLayer = nullptr;
  engine::ReleasePool::get().drain();
}

void BM_ExpatParseLevel(benchmark::State& state) {
  for (auto _ : state) {
    if (!bareParse(gLevelText)) state.SkipWithError("the level does not parse");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * gLevelText.size()));
}
BENCHMARK(BM_ExpatParseLevel)->Unit(benchmark::kMicrosecond);

void BM_LoadLevelIntoMap(benchmark::State& state) {
  for (auto _ : state) {
    GameBg* map = loadMap();
    if (!map) state.SkipWithError("the level does not load");
    state.PauseTiming();
    engine::ReleasePool::get().drain();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * gLevelText.size()));
}
BENCHMARK(BM_LoadLevelIntoMap)->Unit(benchmark::kMicrosecond);

// The teardown is on the clock: the player waits for it too.
void BM_LoadWholeLevel(benchmark::State& state) {
  for (auto _ : state) {
    if (!loadWholeLevel()) state.SkipWithError("the level does not load");
    dropWholeLevel();
  }
}
BENCHMARK(BM_LoadWholeLevel)->Unit(benchmark::kMicrosecond);

// A fixed spread of queries over the whole grid of the largest level.
struct PathQueries {
  GameBg* map = nullptr;
  std::vector<std::pair<MatrixElement, MatrixElement>> pairs;
  size_t cellReads = 0;  // what the two L-shaped candidates of every query may read
};

PathQueries& queries() {
  static PathQueries q = [] {
    PathQueries built;
    std::unique_ptr<quorvane::XmlNode> doc(quorvane::XmlParser::parseText(gLevelText));
    built.map = GameBg::create();
    built.map->retain();
    if (!doc || !built.map->loadLevel(doc.get())) return built;
    const int cells = GameBg::Columns() * GameBg::Rows();
    for (int i = 0; i < cells; ++i) {
      MatrixElement from = GameBg::index2Matrix(i);
      MatrixElement to = GameBg::index2Matrix((i * 7 + 13) % cells);
      built.pairs.emplace_back(from, to);
      const size_t legs = static_cast<size_t>(std::abs(to.column - from.column) + std::abs(to.row - from.row) + 2);
      built.cellReads += 2 * legs;
    }
    return built;
  }();
  return q;
}

void BM_GetPathValid(benchmark::State& state) {
  PathQueries& q = queries();
  if (q.pairs.empty()) state.SkipWithError("the level does not load");
  for (auto _ : state) {
    size_t found = 0;
    for (const auto& [from, to] : q.pairs) found += q.map->getPathValid(0, &from, &to).size();
    benchmark::DoNotOptimize(found);
  }
  state.counters["queries"] = static_cast<double>(q.pairs.size());
}
BENCHMARK(BM_GetPathValid)->Unit(benchmark::kMicrosecond);

void BM_ReadGridCells(benchmark::State& state) {
  PathQueries& q = queries();
  if (q.pairs.empty()) state.SkipWithError("the level does not load");
  const int* grid = q.map->mapSprites()[0];
  const size_t cells = static_cast<size_t>(GameBg::Columns() * GameBg::Rows());
  for (auto _ : state) {
    long sum = 0;
    size_t at = 0;
    for (size_t n = 0; n < q.cellReads; ++n) {
      sum += grid[at];
      at = at + 1 == cells ? 0 : at + 1;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.counters["cells"] = static_cast<double>(q.cellReads);
}
BENCHMARK(BM_ReadGridCells)->Unit(benchmark::kMicrosecond);

// A whole load and its teardown, both timed: the player waits for both.
void loadAndDrop(int level) {
  loadWholeLevel(level);
  dropWholeLevel();
}

void loadsOfShippedLevel(int level) {
  char path[32];
  std::snprintf(path, sizeof path, "level/%02d.xml", level);
  const std::string file = path;
  const auto bare = [file] { bareReadAndParse(file); };
  // As in a new session: the animation documents are read again.
  const auto first = benchsupport::pairedRatio(
      [level] {
        GameControl::SpriteMng.clear();
        loadAndDrop(level);
      },
      bare, nullptr, 11, 0.05);
  const auto warm = benchsupport::pairedRatio([level] { loadAndDrop(level); }, bare, nullptr, 11, 0.05);
  std::printf("level %d: first load %.2f ms, warm load %.3f ms, bare read + parse %.3f ms (teardown included)\n",
              level, first.oursSeconds * 1e3, warm.oursSeconds * 1e3, warm.bareSeconds * 1e3);
  char what[96];
  std::snprintf(what, sizeof what, "level %d first load / bare read + parse", level);
  benchsupport::printAim(what, first.ratio, kFirstLoadAim);
  std::snprintf(what, sizeof what, "level %d warm load / bare read + parse", level);
  benchsupport::printAim(what, warm.ratio, kWarmLoadAim);
}

}  // namespace

int main(int argc, char** argv) {
  const bool paired = benchsupport::wantsPaired(argc, argv);
  engine::FileSystem::get().setSearchRoots({benchsupport::assetsDir()});
  engine::Director::get().setBackend(engine::makeNullBackend({800, 480}));
  quorvane::ScreenSolution::init({800, 480});
  engine::SpriteFrameCache::get().addSheet("480x800/sprite.plist");
  engine::SpriteFrameCache::get().addSheet("480x800/ctrl_sprite.plist");
  engine::Director::get().runScene(SceneEx::create());
  findLargestLevel();
  if (gLevelText.empty()) {
    std::fprintf(stderr, "no level documents under %s/assets/level\n", KESTRUNE_SOURCE_DIR);
    return 1;
  }
  std::printf("largest level: %s (%zu bytes)\n", gLevelPath.c_str(), gLevelText.size());
  auto times = benchsupport::runBenchmarks(argc, argv);
  benchsupport::printRatio("getPathValid / reading as many grid cells", times["BM_GetPathValid"],
                           times["BM_ReadGridCells"]);
  if (paired) {
    const auto bare = [] { bareParse(gLevelText); };
    const auto map = benchsupport::pairedRatio([] { loadMap(); }, bare, [] { engine::ReleasePool::get().drain(); });
    benchsupport::printAim("level map (parse + map) / bare expat parse", map.ratio, 4.0);
    for (int level : {1, 9, 28}) loadsOfShippedLevel(level);
  }
  if (queries().map) queries().map->release();
  engine::Director::get().shutdown();
  return 0;
}
