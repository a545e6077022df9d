#pragma once
// What the benchmark programs share: the assets folder, a scratch folder, and
// a console report that keeps each case's time so that a program can print
// its ratios after the table.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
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

}  // namespace benchsupport
