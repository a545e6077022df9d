/*
 * Turns the argument list into a CommandLine value, stopping at the first error, whose text is
 * left in its error field. The parsing loop splits each argument into option and value and sets
 * the switches itself; options with a value go through apply, which checks numbers, sizes and
 * backend names before storing them. The folder helpers at the end work only on values and a
 * callback passed in, so they read neither the environment nor the disk themselves.
 */
#include "app/CommandLine.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace {

constexpr long kMaxWindowSide = 16384;

// A whole decimal number in [min, max]; false for anything else.
bool parseLong(const std::string& text, long min, long max, long& out) {
  // strtol would skip leading blanks; an option value has none.
  if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-')) return false;
  // strtol reports overflow through errno but never clears it, so an error left from earlier would
  // reject a good number.
  errno = 0;
  char* end = nullptr;
  long value = std::strtol(text.c_str(), &end, 10);
  // The end check refuses trailing text: "12x" stops at the x, and a lone "-" converts nothing and
  // stops at the dash. `out` is written only after every check, so a refused value leaves the
  // default in place.
  if (errno != 0 || *end != '\0' || value < min || value > max) return false;
  out = value;
  return true;
}

bool parseSize(const std::string& text, engine::Size& out) {
  // Splits at the first x: "800x480" gives 800 and 480, while "800x480x2" fails because "480x2" is
  // not a whole number.
  size_t x = text.find('x');
  long w = 0, h = 0;
  if (x == std::string::npos || !parseLong(text.substr(0, x), 1, kMaxWindowSide, w) ||
      !parseLong(text.substr(x + 1), 1, kMaxWindowSide, h)) {
    return false;
  }
  // Both sides are at most 16384, which a float holds exactly.
  out = {static_cast<float>(w), static_cast<float>(h)};
  return true;
}

bool knownBackend(const std::string& name) {
  return name == "window" || name == "surface" || name == "null";
}

// Options that take a value; the rest are switches.
bool takesValue(const std::string& option) {
  // A name listed here also needs a branch in apply, which returns "" for a name it does not know
  // and would drop the value silently.
  static const char* const kWithValue[] = {"--size",   "--assets",     "--data-dir", "--config",
                                           "--backend", "--frames",    "--screenshot", "--seed",
                                           "--level"};
  for (const char* name : kWithValue) {
    if (option == name) return true;
  }
  return false;
}

// Applies one option with its value; returns the error text or "".
std::string apply(CommandLine& cmd, const std::string& option, const std::string& value) {
  // Catches "--seed=" as well as an empty separate argument, so an empty string in the folder
  // fields keeps meaning "not given".
  if (value.empty()) return option + " wants a value";
  if (option == "--size") {
    if (!parseSize(value, cmd.app.size)) return "--size wants WIDTHxHEIGHT, e.g. 800x480, not '" + value + "'";
    cmd.sizeGiven = true;
  } else if (option == "--assets") {
    cmd.assetsDir = value;
  } else if (option == "--data-dir") {
    cmd.dataDir = value;
  } else if (option == "--config") {
    cmd.configFile = value;
  } else if (option == "--backend") {
    if (!knownBackend(value)) return "--backend wants window, surface or null, not '" + value + "'";
    cmd.app.backend = value;
  } else if (option == "--frames") {
    if (!parseLong(value, 0, 1000000000L, cmd.app.frames)) return "--frames wants a whole number of frames, not '" + value + "'";
  } else if (option == "--screenshot") {
    cmd.app.screenshot = value;
  } else if (option == "--seed") {
    // The lower bound of 0 keeps -1 free to mean that no seed was given.
    if (!parseLong(value, 0, 2147483647L, cmd.seed)) return "--seed wants a non-negative whole number, not '" + value + "'";
  } else if (option == "--level") {
    long level = 0;
    if (!parseLong(value, kLevelOptionFirst, kLevelOptionLast, level)) {
      // The bounds are written out here and in the usage text, so a change to the level constants
      // must be repeated in both.
      return "--level wants a level from 1 to 28, not '" + value + "'";
    }
    cmd.level = static_cast<int>(level);
  }
  return "";
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args) {
  CommandLine cmd;
  for (size_t i = 0; i < args.size() && cmd.error.empty(); ++i) {
    std::string option = args[i];
    std::string value;
    bool inlineValue = false;
    // Only arguments starting with "--" are split, and only at the first '=': "--data-dir=/a=b"
    // gives the value "/a=b".
    if (size_t eq = option.find('='); option.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = option.substr(eq + 1);
      option = option.substr(0, eq);
      inlineValue = true;
    }
    if (option == "--help" || option == "-h") {
      // Parsing goes on after this, so help and error can both be set when a later option is bad.
      cmd.help = true;
    } else if (option == "--fullscreen" && !inlineValue) {
      // A switch given a value, such as "--fullscreen=1", matches neither switch nor takesValue
      // and ends as an unknown option.
      cmd.app.fullscreen = true;
    } else if (option == "--demo" && !inlineValue) {
      cmd.demo = true;
    } else if (takesValue(option)) {
      if (!inlineValue) {
        if (i + 1 >= args.size()) {
          cmd.error = option + " wants a value";
          break;
        }
        // Takes the next argument whatever it looks like and moves past it, so "--seed --demo"
        // gives apply the text "--demo", which is refused as a number.
        value = args[++i];
      }
      cmd.error = apply(cmd, option, value);
    } else {
      cmd.error = "unknown option '" + args[i] + "' (try --help)";
    }
  }
  // Checked after the loop because --screenshot and --backend may come in either order.
  if (cmd.error.empty() && !cmd.app.screenshot.empty() && cmd.app.backend == "null") {
    cmd.error = "--screenshot needs pixels: use --backend surface or window";
  }
  return cmd;
}

CommandLine parseCommandLine(int argc, const char* const* argv) {
  std::vector<std::string> args;
  // Starts at 1 to leave out the program name.
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return parseCommandLine(args);
}

const char* commandLineUsage() {
  return "usage: kestrune [options]\n"
         "  --size WxH            window size at the start (default: as it was left, else 800x480)\n"
         "  --fullscreen          fill the screen\n"
         "  --assets DIR          game data folder (default: the installed one, next to the program, then the source tree)\n"
         "  --data-dir DIR        where saves live (default: $XDG_DATA_HOME/kestrune)\n"
         "  --config FILE         deployment settings (default: config.xml in the assets folder)\n"
         "  --backend NAME        window, surface (off-screen) or null (no pixels)\n"
         "  --frames N            run N frames, then exit\n"
         "  --screenshot FILE     write a PNG of the last frame\n"
         "  --seed N              repeatable random numbers\n"
         "  --level N             after loading, play level N (1 to 28)\n"
         "  --demo                show the engine's demo scene\n"
         "  --help                this text\n";
}

std::string defaultDataDir(const char* xdgDataHome, const char* home) {
  if (xdgDataHome && *xdgDataHome) return std::string(xdgDataHome) + "/kestrune";
  if (home && *home) return std::string(home) + "/.local/share/kestrune";
  return "";
}

std::vector<std::string> assetsCandidates(const std::string& programDir, const std::string& installedRelative,
                                          const std::string& sourceTree) {
  // Without a program folder the joined path would be "/assets", at the root of the disk; the
  // empty entries keep the source tree in third place.
  if (programDir.empty()) return {"", "", sourceTree};
  return {installedRelative.empty() ? "" : programDir + "/" + installedRelative, programDir + "/assets", sourceTree};
}

std::string firstExistingDir(const std::vector<std::string>& candidates,
                             const std::function<bool(const std::string&)>& isDirectory) {
  for (const std::string& dir : candidates) {
    // The empty test comes first, so isDirectory is never asked about "".
    if (!dir.empty() && isDirectory(dir)) return dir;
  }
  return "";
}
