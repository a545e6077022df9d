// kestrune-autoplay: plays the whole game as a new player meets it (fresh
// save, language screen, home, level list, every tutorial, all levels in
// order, the game-end dialog) on the null backend, and says how each level
// went.
//
//   kestrune-autoplay [--size WxH] [--seed N] [--player fast|person] [--strict]
//                     [--replays-allowed] [--tune N]... [--assets DIR] [--trace] [--numbers]
//
// One line per level, then "N/28 won". Exits 1 unless every level was won
// on its first try (with --replays-allowed: unless the game-end dialog was
// reached, lost levels replayed; with --strict also unless the fast
// player's clocks lie in each level's band and standing still loses every
// survival level), 2 on a bad command line. --tune N plays level N alone from a prepared save,
// without its tutorial: a shortcut for tuning, not the player's path.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "autoplay/GameRun.h"
#include "autoplay/LevelRun.h"
#include "core/Utility.h"

namespace fs = std::filesystem;

namespace {

constexpr int kLevels = 28;

int usage(const char* message) {
  if (message) std::fprintf(stderr, "kestrune-autoplay: %s\n", message);
  std::fprintf(stderr,
               "usage: kestrune-autoplay [--size WxH] [--seed N] [--player fast|person] [--strict]\n"
               "                         [--replays-allowed] [--tune N]... [--assets DIR] [--trace] [--numbers]\n");
  return 2;
}

bool readInt(const char* text, long low, long high, long* out) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (!text[0] || *end || v < low || v > high) return false;
  *out = v;
  return true;
}

bool readSize(const char* text, engine::Size* out) {
  int w = 0, h = 0;
  char tail = 0;
  if (std::sscanf(text, "%dx%d%c", &w, &h, &tail) != 2 || w < 320 || h < 240 || w > 7680 || h > 4320) return false;
  *out = engine::Size(static_cast<float>(w), static_cast<float>(h));
  return true;
}

std::string findAssets(const std::string& given) {
  std::error_code ec;
  if (!given.empty()) return fs::is_directory(given, ec) ? given : "";
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  for (const fs::path& dir : {ec ? fs::path() : self.parent_path() / "assets", fs::path(KESTRUNE_SOURCE_DIR "/assets")}) {
    if (!dir.empty() && fs::is_directory(dir / "level", ec)) return dir.string();
  }
  return "";
}

void print(LevelOutcome out, bool numbers) {
  out.numbers = numbers;
  std::printf("%s\n", out.line().c_str());
  std::fflush(stdout);
}

// Standing still must lose a survival level (else it asks nothing).
bool survivalMeansMoving(const LevelOutcome& played, const RunOptions& options, LevelOutcome* out) {
  if (!played.won || !played.survival) return true;
  RunOptions still = options;
  still.idle = true;
  still.person = false;
  const LevelOutcome idle = playLevel(played.level, still);
  out->idleLostAt = idle.won ? -1 : idle.seconds;
  return !idle.won;
}

int playGame(const RunOptions& options, bool strict, bool replays, bool numbers) {
  const GameOutcome game = playWholeGame(options, nullptr);
  std::vector<std::string> outside;
  for (LevelOutcome out : game.levels) {
    // The bands are the fast player's; standing still is checked on its own.
    if (strict && !options.person && out.won) {
      survivalMeansMoving(out, options, &out);
      const std::string band = out.outsideBand();
      if (!band.empty()) outside.push_back(quorvane::Utility::formatString("level %02d: %s", out.level, band.c_str()));
    } else {
      out.idleLostAt = LevelOutcome::kIdleNotChecked;
    }
    print(out, numbers);
  }
  if (!game.stopped.empty()) std::printf("stopped: %s\n", game.stopped.c_str());
  for (const std::string& o : outside) std::printf("%s\n", o.c_str());
  std::printf("%d/%d won\n", game.won(), kLevels);
  if (!game.gameEnd || (!replays && game.won() != kLevels)) return 1;
  return strict && !outside.empty() ? 1 : 0;
}

int tuneLevels(const std::vector<int>& levels, const RunOptions& options, bool strict, bool numbers) {
  int won = 0;
  int inBand = 0;
  for (int level : levels) {
    LevelOutcome out = playLevel(level, options);
    survivalMeansMoving(out, options, &out);
    print(out, numbers);
    won += out.won ? 1 : 0;
    inBand += out.won && out.outsideBand().empty() ? 1 : 0;
  }
  std::printf("%d/%zu won\n", won, levels.size());
  const size_t all = levels.size();
  if (static_cast<size_t>(won) != all) return 1;
  return strict && static_cast<size_t>(inBand) != all ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> levels;
  RunOptions options;
  std::string assets;
  bool strict = false;
  bool replays = false;
  bool numbers = false;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    const bool hasValue = i + 1 < argc;
    long v = 0;
    if (!std::strcmp(a, "--tune") && hasValue) {
      if (!readInt(argv[++i], 1, kLevels, &v)) return usage("--tune takes a level from 1 to 28");
      levels.push_back(static_cast<int>(v));
    } else if (!std::strcmp(a, "--size") && hasValue) {
      if (!readSize(argv[++i], &options.window)) return usage("--size takes WIDTHxHEIGHT, e.g. 1280x720");
    } else if (!std::strcmp(a, "--player") && hasValue) {
      const char* p = argv[++i];
      if (!std::strcmp(p, "person")) {
        options.person = true;
      } else if (std::strcmp(p, "fast") != 0) {
        return usage("--player takes fast or person");
      }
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
    } else if (!std::strcmp(a, "--replays-allowed")) {
      replays = true;
    } else if (!std::strcmp(a, "--help")) {
      usage(nullptr);
      return 0;
    } else {
      return usage((std::string("unknown option ") + a).c_str());
    }
  }
  options.assetsDir = findAssets(assets);
  if (options.assetsDir.empty()) return usage("cannot find the assets folder (use --assets DIR)");
  std::error_code ec;
  const fs::path scratch = fs::temp_directory_path(ec) / ("kestrune-autoplay-" + std::to_string(getpid()));
  options.dataDir = scratch.string();
  const int code = levels.empty() ? playGame(options, strict, replays, numbers) : tuneLevels(levels, options, strict, numbers);
  fs::remove_all(scratch, ec);
  return code;
}
