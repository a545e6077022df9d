// Loading the play screen's whole animation set, against reading the same
// files' bytes and nothing more. Prints the ratio at the end of the run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "anim/GameAnimations.h"
#include "anim/SpriteManager.h"
#include "engine/services/FileSystem.h"
#include "support/BenchSupport.h"

namespace {

const std::string kFolder = "480x800/";

void BM_ReadGameSetBytes(benchmark::State& state) {
  size_t bytes = 0;
  for (auto _ : state) {
    for (const quorvane::GameAnimation& a : quorvane::kGameAnimations) {
      std::string text;
      engine::FileSystem::get().read(kFolder + a.fileName, text);
      // Touch every byte, as the parser must.
      benchmark::DoNotOptimize(std::count(text.begin(), text.end(), '\t'));
      bytes += text.size();
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_ReadGameSetBytes)->Unit(benchmark::kMicrosecond);

void BM_LoadGameSet(benchmark::State& state) {
  for (auto _ : state) {
    quorvane::SpriteManager cache;
    size_t loaded = quorvane::loadGameAnimations(cache, kFolder);
    if (loaded != quorvane::kGameAnimationCount) state.SkipWithError("the set did not load");
    benchmark::DoNotOptimize(loaded);
  }
}
BENCHMARK(BM_LoadGameSet)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  engine::FileSystem::get().setSearchRoots({benchsupport::assetsDir()});
  auto times = benchsupport::runBenchmarks(argc, argv);
  benchsupport::printRatio("load / bare read", times["BM_LoadGameSet"], times["BM_ReadGameSetBytes"]);
  return 0;
}
