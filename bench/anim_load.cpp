// Loading the play screen's whole animation set, against reading the same
// files' bytes and nothing more. Prints the ratio at the end of the run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "anim/GameAnimations.h"
#include "anim/SpriteManager.h"
#include "engine/services/FileSystem.h"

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

// Keeps each benchmark's time so the ratio can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
        times[run.benchmark_name()] = run.GetAdjustedRealTime();
      }
    }
  }
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  engine::FileSystem::get().setSearchRoots({std::string(KESTRUNE_SOURCE_DIR) + "/assets"});
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const double bare = reporter.times["BM_ReadGameSetBytes"];
  const double ours = reporter.times["BM_LoadGameSet"];
  if (bare > 0 && ours > 0) std::printf("load / bare read: %.2f\n", ours / bare);
  return 0;
}
