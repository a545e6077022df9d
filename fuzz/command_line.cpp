// The desktop program's command line; NUL bytes split the arguments.
#include <vector>

#include "FuzzSupport.h"
#include "app/CommandLine.h"

// Cuts the input into arguments at each NUL and passes them to the parser, then the first two, or
// null, to defaultDataDir.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args;
  std::string arg;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.push_back(arg);
      arg.clear();
    } else {
      arg.push_back(static_cast<char>(data[i]));
    }
  }
  // Without a closing NUL the last argument is still pending here.
  if (!arg.empty()) args.push_back(arg);
  parseCommandLine(args);
  defaultDataDir(args.empty() ? nullptr : args[0].c_str(), args.size() < 2 ? nullptr : args[1].c_str());
  return 0;
}
