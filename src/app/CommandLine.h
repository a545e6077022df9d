#pragma once
#include <string>

#include "engine/core/Application.h"

// The desktop program's options.
struct CommandLine {
  engine::AppOptions app;
  std::string assetsDir;
  std::string dataDir;
  std::string configFile;
  long seed = -1;
  bool help = false;
  bool demo = false;
  std::string error;  // non-empty when the options were bad
};

CommandLine parseCommandLine(int argc, char** argv);
const char* commandLineUsage();
