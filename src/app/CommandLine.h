#pragma once
// The desktop program's options, parsed without touching the system so that
// every rule can be tested on its own.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Application.h"

struct CommandLine {
  engine::AppOptions app;
  std::string assetsDir;   // "" = look next to the binary, then in the source tree
  std::string dataDir;     // "" = the user's data folder
  std::string configFile;  // "" = config.xml in the assets folder
  long seed = -1;          // -1 = leave the random sequence as it is
  int level = 0;           // 0 = the home screen after loading, else that level
  bool sizeGiven = false;  // --size named: the window starts at it, not as it was left
  bool help = false;
  bool demo = false;
  std::string error;  // one line, non-empty when the options were bad
};

CommandLine parseCommandLine(int argc, const char* const* argv);
CommandLine parseCommandLine(const std::vector<std::string>& args);  // without the program name
const char* commandLineUsage();

// The levels --level accepts.
inline constexpr int kLevelOptionFirst = 1;
inline constexpr int kLevelOptionLast = 28;

// $XDG_DATA_HOME/kestrune, else $HOME/.local/share/kestrune; "" when
// neither is set (either may be null or empty).
std::string defaultDataDir(const char* xdgDataHome, const char* home);

// Where the program looks for its assets without --assets, in order: the
// installed data folder (`installedRelative` to the program's folder), beside
// the program, then the source tree it was built from. "" entries are skipped
// by firstExistingDir.
std::vector<std::string> assetsCandidates(const std::string& programDir, const std::string& installedRelative,
                                          const std::string& sourceTree);

// The first candidate folder that `isDirectory` accepts, or "".
std::string firstExistingDir(const std::vector<std::string>& candidates,
                             const std::function<bool(const std::string&)>& isDirectory);
