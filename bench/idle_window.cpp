// What the real game costs in a real window when the player is not looking
// or nothing moves: the share of one core its process uses on the animated
// home screen, in a paused level, once the window has lost the focus and
// once it is minimised (unmapped, as a window manager iconifies it).
// Run under a virtual X display with xdotool at hand:
//
//   xvfb-run -a -s "-screen 0 800x480x24" bench_idle_window [--before OLD_KESTRUNE]
//
// With --before, the same scenes run on that binary too (an older build),
// side by side, and the home screen's ratio is printed against it.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/AppSetting.h"
#include "engine/services/KeyValueStore.h"
#include "support/BenchSupport.h"

extern char** environ;

namespace {

constexpr double kSettleSeconds = 4.0;   // loading, the first screen's entrance
constexpr double kMeasureSeconds = 5.0;

void sleepFor(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// CPU seconds the process has used so far (every thread), or -1.
double cpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  unsigned long long user = 0, system = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) user = std::stoull(field);
    if (i == 15) system = std::stoull(field);
  }
  return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

bool run(const std::vector<std::string>& argv, pid_t* child = nullptr) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
  if (child) {
    *child = pid;
    return true;
  }
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void xdotool(const std::vector<std::string>& args) {
  std::vector<std::string> argv{"xdotool"};
  argv.insert(argv.end(), args.begin(), args.end());
  run(argv);
}

// The first line a command prints, "" when none.
std::string firstLine(const std::string& command) {
  std::FILE* out = popen(command.c_str(), "r");
  if (!out) return "";
  char line[64] = {0};
  const bool read = std::fgets(line, sizeof line, out) != nullptr;
  pclose(out);
  if (!read) return "";
  line[std::strcspn(line, "\n")] = 0;
  return line;
}

// A save as a returning player leaves it, so the home screen opens with no
// dialog over it.
void seedReturningPlayer(const std::string& dataDir) {
  engine::KeyValueStore::setFormatName("kestrune-store");
  engine::KeyValueStore::get().open(dataDir + "/kestrune.store");
  quorvane::AppSetting save;
  save.load();
  save.setCountOpen(1);
  save.dailyAward(true);
  engine::KeyValueStore::get().flush();
}

// The game running in the display, ended when this goes.
class Game {
 public:
  Game(const std::string& binary, const std::string& dataDir, const std::vector<std::string>& extra) {
    std::vector<std::string> argv{binary, "--backend", "window", "--size", "800x480", "--assets",
                                  benchsupport::assetsDir(), "--data-dir", dataDir};
    argv.insert(argv.end(), extra.begin(), extra.end());
    run(argv, &pid_);
  }
  ~Game() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  // Percent of one core over the next few seconds.
  double corePercent() const {
    const double before = cpuSeconds(pid_);
    const auto start = std::chrono::steady_clock::now();
    sleepFor(kMeasureSeconds);
    const double after = cpuSeconds(pid_);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return before < 0 || after < 0 ? -1 : 100.0 * (after - before) / wall;
  }
  bool alive() const { return pid_ > 0 && kill(pid_, 0) == 0; }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
};

struct Costs {
  double home = -1, unfocused = -1, minimised = -1, paused = -1;
};

Costs measure(const std::string& binary) {
  Costs c;
  benchsupport::ScratchDir scratch;
  seedReturningPlayer(scratch.path());
  // The level first: the focus has not been moved away yet.
  {
    Game game(binary, scratch.path(), {"--level", "1"});
    sleepFor(kSettleSeconds + 2);
    xdotool({"mousemove", "400", "240"});
    xdotool({"key", "Escape"});  // the level's pause dialog
    sleepFor(1.5);
    c.paused = game.corePercent();
    if (!game.alive()) c.paused = -1;
  }
  {
    Game game(binary, scratch.path(), {});
    sleepFor(kSettleSeconds);
    xdotool({"mousemove", "400", "240"});
    c.home = game.corePercent();
    // Focus to the root window, as when the player switches to another one.
    const std::string root = firstLine("xdotool search --maxdepth 0 --name ''");
    if (!root.empty()) xdotool({"windowfocus", "--sync", root});
    sleepFor(1.0);
    c.unfocused = game.corePercent();
    // The focus back, then the window unmapped.
    const std::string window = firstLine("xdotool search --pid " + std::to_string(game.pid()));
    if (!window.empty()) {
      xdotool({"windowfocus", "--sync", window});
      sleepFor(1.0);
      xdotool({"windowunmap", "--sync", window});
      sleepFor(1.0);
      c.minimised = game.corePercent();
    }
    if (!game.alive()) c.home = c.unfocused = c.minimised = -1;
  }
  return c;
}

void printCosts(const char* label, const Costs& c) {
  std::printf("%-8s home screen %6.1f %%   unfocused %5.1f %%   minimised %5.1f %%   paused level %5.1f %%  (of one core)\n",
              label, c.home, c.unfocused, c.minimised, c.paused);
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("DISPLAY")) {
    std::fprintf(stderr, "bench_idle_window: needs an X display (run it under xvfb-run -a)\n");
    return 2;
  }
  std::string before;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--before") before = argv[i + 1];
  setenv("SDL_AUDIODRIVER", "dummy", 0);

  const Costs now = measure(KESTRUNE_BINARY);
  Costs old;
  if (!before.empty()) old = measure(before);
  printCosts("this", now);
  if (!before.empty()) printCosts("before", old);
  std::printf("paused level, percent of a core = %.2f (aim: at most 3.00)\n", now.paused);
  std::printf("unfocused, percent of a core = %.2f (aim: at most 1.00)\n", now.unfocused);
  if (now.minimised >= 0) std::printf("minimised, percent of a core = %.2f (aim: at most 1.00)\n", now.minimised);
  if (old.home > 0 && now.home >= 0) benchsupport::printAim("animated home screen, CPU against before", now.home / old.home, 0.6);
  return now.home < 0 || now.paused < 0 ? 1 : 0;
}
