// kestrune-autoplay: plays every level through the real game screen on the
// null backend and says how each went.
//
//   kestrune-autoplay [--level N]... [--seed N] [--assets DIR] [--strict]
//
// One line per level, then "N/M won". Exits 1 unless every level played was
// won (with --strict also unless every level's clocks lie in their band), 2
// on a bad command line.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "autoplay/LevelRun.h"

namespace fs = std::filesystem;

namespace {

// The --level error text spells this number out and must change with it.
constexpr int kLevels = 28;

// Returns the exit code so that callers can write return usage(...). A null message prints the
// usage line alone.
int usage(const char* message) {
  if (message) std::fprintf(stderr, "kestrune-autoplay: %s\n", message);
  std::fprintf(stderr, "usage: kestrune-autoplay [--level N]... [--seed N] [--assets DIR] [--strict] [--trace] [--numbers]\n");
  return 2;
}

// The whole text must be a number: "12x" and "" are refused, and *out is left untouched. Overflow
// is clamped by strtol and then fails the range check.
bool readInt(const char* text, long low, long high, long* out) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (!text[0] || *end || v < low || v > high) return false;
  *out = v;
  return true;
}

// A folder given by the user is used or refused, with no fallback. The default places, beside the
// executable and then in the source tree, must also contain a level folder.
std::string findAssets(const std::string& given) {
  std::error_code ec;
  if (!given.empty()) return fs::is_directory(given, ec) ? given : "";
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  for (const fs::path& dir : {ec ? fs::path() : self.parent_path() / "assets", fs::path(KESTRUNE_SOURCE_DIR "/assets")}) {
    if (!dir.empty() && fs::is_directory(dir / "level", ec)) return dir.string();
  }
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> levels;
  RunOptions options;
  std::string assets;
  bool strict = false;
  bool numbers = false;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    // An option that needs a value but comes last fails this test and ends up reported as unknown.
    const bool hasValue = i + 1 < argc;
    long v = 0;
    if (!std::strcmp(a, "--level") && hasValue) {
      if (!readInt(argv[++i], 1, kLevels, &v)) return usage("--level takes a level from 1 to 28");
      levels.push_back(static_cast<int>(v));
    } else if (!std::strcmp(a, "--seed") && hasValue) {
      if (!readInt(argv[++i], 0, 1000000000L, &v)) return usage("--seed takes a number");
      options.seed = v;
    } else if (!std::strcmp(a, "--assets") && hasValue) {
      assets = argv[++i];
    } else if (!std::strcmp(a, "--numbers")) {
      numbers = true;
    } else if (!std::strcmp(a, "--trace")) {
      options.trace = true;
    } else if (!std::strcmp(a, "--strict")) {
      strict = true;
    } else if (!std::strcmp(a, "--help")) {
      usage(nullptr);
      return 0;
    } else {
      return usage((std::string("unknown option ") + a).c_str());
    }
  }
  // Repeated --level options are kept, so a level named twice is played and counted twice.
  if (levels.empty()) {
    for (int l = 1; l <= kLevels; ++l) levels.push_back(l);
  }
  options.assetsDir = findAssets(assets);
  if (options.assetsDir.empty()) return usage("cannot find the assets folder (use --assets DIR)");
  std::error_code ec;
  // The process id keeps simultaneous runs from sharing a save.
  const fs::path scratch = fs::temp_directory_path(ec) / ("kestrune-autoplay-" + std::to_string(getpid()));
  options.dataDir = scratch.string();

  int won = 0;
  int inBand = 0;
  for (int level : levels) {
    LevelOutcome out = playLevel(level, options);
    // A won survival level is replayed with the same seed and no moves, to show that the threats
    // matter. If the idle run loses after 12 seconds, idleLostAt becomes 12; if it wins, -1 puts
    // the level out of band.
    if (out.won && out.survival) {
      RunOptions still = options;
      still.idle = true;
      const LevelOutcome idle = playLevel(level, still);
      out.idleLostAt = idle.won ? -1 : idle.seconds;
    }
    out.numbers = numbers;
    std::printf("%s\n", out.line().c_str());
    std::fflush(stdout);
    won += out.won ? 1 : 0;
    // Must follow the idle replay, since outsideBand reads idleLostAt.
    inBand += out.won && out.outsideBand().empty() ? 1 : 0;
  }
  fs::remove_all(scratch, ec);
  std::printf("%d/%zu won\n", won, levels.size());
  const size_t all = levels.size();
  if (static_cast<size_t>(won) != all) return 1;
  // Reached only when every level was won, so the difference counts band misses alone: 28 won with
  // 26 in band reports 2 and exits 1.
  if (strict && static_cast<size_t>(inBand) != all) {
    std::printf("%zu level(s) outside their clocks' band\n", all - static_cast<size_t>(inBand));
    return 1;
  }
  return 0;
}
