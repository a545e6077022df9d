#include "app/CommandLine.h"

CommandLine parseCommandLine(int, char**) { return {}; }
const char* commandLineUsage() { return ""; }
