#include "ServerOptions.h"

#include "GameRequests.h"

namespace kserver {
namespace {

constexpr int kMaxPort = 65535;
constexpr int kMaxThreads = 1024;

bool parseBounded(const std::string& text, int low, int high, int& value) {
  return GameRequests::parseInt(text, value) && value >= low && value <= high;
}

}  // namespace

const char* ServerOptions::usage() {
  return "usage: kestrune-server [--host ADDR] [--port N] (--db FILE | --pg CONNINFO)\n"
         "                       [--gifts FILE] [--game-config FILE] [--ads-config FILE]\n"
         "                       [--threads N] [--pg-connections N]\n";
}

bool ServerOptions::parse(const std::vector<std::string>& args, const std::string& dataDir,
                          std::string& error) {
  bool haveDb = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& opt = args[i];
    if (opt == "--help" || opt == "-h") {
      help = true;
      return true;
    }
    if (i + 1 >= args.size()) {
      error = opt.rfind("--", 0) == 0 ? opt + " needs a value" : "unknown argument " + opt;
      return false;
    }
    const std::string& value = args[++i];
    if (opt == "--host") {
      host = value;
    } else if (opt == "--port") {
      if (!parseBounded(value, 0, kMaxPort, port)) {
        error = "--port needs a number from 0 to 65535";
        return false;
      }
    } else if (opt == "--db") {
      dbPath = value;
      haveDb = true;
    } else if (opt == "--pg") {
      conninfo = value;
      usePostgres = true;
    } else if (opt == "--gifts") {
      giftsPath = value;
    } else if (opt == "--game-config") {
      gameConfigPath = value;
    } else if (opt == "--ads-config") {
      adsConfigPath = value;
    } else if (opt == "--threads") {
      if (!parseBounded(value, 1, kMaxThreads, threads)) {
        error = "--threads needs a number from 1 to 1024";
        return false;
      }
    } else if (opt == "--pg-connections") {
      if (!parseBounded(value, 1, kMaxThreads, pgConnections)) {
        error = "--pg-connections needs a number from 1 to 1024";
        return false;
      }
    } else {
      error = "unknown option " + opt;
      return false;
    }
  }
  if (haveDb == usePostgres) {
    error = "name one store: --db FILE or --pg CONNINFO";
    return false;
  }
  if (haveDb && dbPath.empty()) {
    error = "--db needs a file name";
    return false;
  }
  if (giftsPath.empty()) giftsPath = dataDir + "/gifts.txt";
  if (gameConfigPath.empty()) gameConfigPath = dataDir + "/game-config.json";
  if (adsConfigPath.empty()) adsConfigPath = dataDir + "/ads-config.json";
  return true;
}

}  // namespace kserver
