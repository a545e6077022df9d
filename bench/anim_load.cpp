// Loading the play screen's whole animation set, against a plain parse of the
// same files: read the bytes, cut the lines and fields, read every number of
// every key-frame line into a flat array. The ratio is measured side by side,
// round by round.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "anim/GameAnimations.h"
#include "anim/SpriteManager.h"
#include "engine/services/FileSystem.h"
#include "support/BenchSupport.h"

namespace {

const std::string kFolder = "480x800/";

struct PlainKey {
  int frame, part;
  float values[8];
};

// What any reader of these documents must do at least.
size_t plainParse(const std::string& text, std::vector<PlainKey>& keys, std::vector<std::string>& names) {
  const char* p = text.data();
  const char* end = p + text.size();
  size_t line = 0;
  while (p < end) {
    const char* stop = p;
    while (stop < end && *stop != '\n' && *stop != '\r') ++stop;
    if (stop > p) {
      if (line == 0) {
        for (const char* f = p; f <= stop;) {
          const char* t = f;
          while (t < stop && *t != '\t') ++t;
          names.emplace_back(f, t);
          f = t + 1;
        }
      } else if (line > 1) {
        PlainKey key{};
        char* next = nullptr;
        key.frame = static_cast<int>(std::strtol(p, &next, 10));
        key.part = static_cast<int>(std::strtol(next, &next, 10));
        // Single precision read through double, as the format's values are.
        for (float& v : key.values) v = static_cast<float>(std::strtod(next, &next));
        keys.push_back(key);
      }
      ++line;
    }
    p = stop + 1;
  }
  return line;
}

size_t readAndParseSet() {
  std::vector<PlainKey> keys;
  std::vector<std::string> names;
  size_t lines = 0;
  for (const quorvane::GameAnimation& a : quorvane::kGameAnimations) {
    std::string text;
    engine::FileSystem::get().read(kFolder + a.fileName, text);
    lines += plainParse(text, keys, names);
  }
  benchmark::DoNotOptimize(keys.data());
  return lines;
}

std::unique_ptr<quorvane::SpriteManager> gLoaded;

size_t loadSet() {
  gLoaded = std::make_unique<quorvane::SpriteManager>();
  return quorvane::loadGameAnimations(*gLoaded, kFolder);
}

void dropSet() { gLoaded.reset(); }

void BM_PlainParseGameSet(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(readAndParseSet());
}
BENCHMARK(BM_PlainParseGameSet)->Unit(benchmark::kMicrosecond);

void BM_LoadGameSet(benchmark::State& state) {
  for (auto _ : state) {
    if (loadSet() != quorvane::kGameAnimationCount) state.SkipWithError("the set did not load");
    state.PauseTiming();
    dropSet();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadGameSet)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  const bool paired = benchsupport::wantsPaired(argc, argv);
  engine::FileSystem::get().setSearchRoots({benchsupport::assetsDir()});
  benchsupport::runBenchmarks(argc, argv);
  if (paired) {
    const auto r = benchsupport::pairedRatio([] { loadSet(); }, [] { readAndParseSet(); }, dropSet);
    benchsupport::printAim("animation set load / plain parse", r.ratio, 1.5);
  }
  return 0;
}
