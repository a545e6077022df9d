#pragma once
// What the benchmark programs share: the assets folder, a scratch folder, and
// a console report that keeps each case's time so that a program can print
// its ratios after the table.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace benchsupport {

inline std::string assetsDir() { return std::string(KESTRUNE_SOURCE_DIR) + "/assets"; }

// A fresh folder under the system's temp folder, removed with everything in
// it when the object goes; path() is "" when it could not be made.
class ScratchDir {
 public:
  ScratchDir() {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "kestrune-bench-XXXXXX").string();
    if (!ec && ::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The console table, and each case's adjusted real time in its own unit.
class TimeKeepingReporter : public benchmark::ConsoleReporter {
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

// Runs the cases chosen on the command line; their times by name.
inline std::map<std::string, double> runBenchmarks(int& argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TimeKeepingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return reporter.times;
}

// "what: ours/bare", when both ran.
inline void printRatio(const char* what, double ours, double bare) {
  if (ours > 0 && bare > 0) std::printf("%s: %.2f\n", what, ours / bare);
}

// A goal line: "<what> = <ratio> (aim: at most <aim>)".
inline void printAim(const char* what, double ratio, double aim) {
  if (ratio > 0) std::printf("%s = %.3f (aim: at most %.2f)\n", what, ratio, aim);
}

// Both sides of a ratio timed alternately, round by round, in this process,
// so that a load spike on a busy machine hits both alike. `ours` and `bare`
// each run a batch sized to about `roundSeconds`; the answer is the median of
// the per-round ratios, with the median time of one call of each side.
struct Paired {
  double ratio = 0;
  double oursSeconds = 0;  // one call
  double bareSeconds = 0;
};

using Work = std::function<void()>;

// `after` (when given) runs after each call, off the clock: tearing down
// what a loader built is not loading.
inline double secondsOf(const Work& work, long calls, const Work& after = nullptr) {
  using Clock = std::chrono::steady_clock;
  if (!after) {
    const auto start = Clock::now();
    for (long i = 0; i < calls; ++i) work();
    return std::chrono::duration<double>(Clock::now() - start).count();
  }
  double total = 0;
  for (long i = 0; i < calls; ++i) {
    const auto start = Clock::now();
    work();
    total += std::chrono::duration<double>(Clock::now() - start).count();
    after();
  }
  return total;
}

inline long callsFor(const Work& work, double roundSeconds, const Work& after) {
  long calls = 1;
  while (calls < (1L << 30)) {
    const double t = secondsOf(work, calls, after);
    if (t >= roundSeconds * 0.25) return std::max(1L, static_cast<long>(static_cast<double>(calls) * roundSeconds / t));
    calls *= 4;
  }
  return calls;
}

inline double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// One side of a paired measurement: the work, and what runs off the clock
// before each round (`enter`) and after each call (`after`).
struct Side {
  Work work;
  Work enter = nullptr;
  Work after = nullptr;
};

inline double perCall(const Side& side, long calls) {
  if (side.enter) side.enter();
  return secondsOf(side.work, calls, side.after) / static_cast<double>(calls);
}

inline Paired pairedSides(const Side& ours, const Side& bare, int rounds = 21, double roundSeconds = 0.01) {
  if (ours.enter) ours.enter();
  const long oursCalls = callsFor(ours.work, roundSeconds, ours.after);
  if (bare.enter) bare.enter();
  const long bareCalls = callsFor(bare.work, roundSeconds, bare.after);
  std::vector<double> ratios, oursTimes, bareTimes;
  for (int r = 0; r < rounds; ++r) {
    // Which side goes first alternates too.
    double o = 0, b = 0;
    if (r % 2) {
      b = perCall(bare, bareCalls);
      o = perCall(ours, oursCalls);
    } else {
      o = perCall(ours, oursCalls);
      b = perCall(bare, bareCalls);
    }
    if (o <= 0 || b <= 0) continue;
    ratios.push_back(o / b);
    oursTimes.push_back(o);
    bareTimes.push_back(b);
  }
  return {median(ratios), median(oursTimes), median(bareTimes)};
}

inline Paired pairedRatio(const Work& ours, const Work& bare, const Work& oursAfter = nullptr,
                          int rounds = 21, double roundSeconds = 0.01) {
  return pairedSides({ours, nullptr, oursAfter}, {bare, nullptr, nullptr}, rounds, roundSeconds);
}

// True unless the command line only asks for the list of cases. Call it
// before runBenchmarks, which takes its flags out of argv.
inline bool wantsPaired(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]).rfind("--benchmark_list_tests", 0) == 0) return false;
  }
  return true;
}

}  // namespace benchsupport
