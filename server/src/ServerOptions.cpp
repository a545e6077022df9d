/*
 * Turns the command line into a filled ServerOptions. The loop in parse() reads name and value
 * pairs from left to right: numeric options are looked up in one table that gives their bounds and
 * the member to write, while text options go through a chain of comparisons. Checks that depend on
 * several options, and defaults that depend on the chosen store or the data folder, wait until the
 * loop is done. Members that no option names keep their initial values, and a failed parse may
 * leave earlier options already applied.
 */
#include "ServerOptions.h"

#include <climits>

namespace kserver {
namespace {

constexpr int kMaxPort = 65535;
// With several processes on one database, a table this old is still fine
// to show; a single process replaces it on every post.
constexpr int kSharedTableRefreshMs = 1000;

// One numeric option: inclusive bounds and a pointer to the member it sets. Each row has one
// non-null pointer among the three, which tells parse() whether the number lands in the options
// themselves, in `limits` or in `trust`.
struct NumberOption {
  const char* name;
  int low;
  int high;
  int ServerOptions::*field;
  int HttpLimits::*limit;
  int TrustSettings::*trust;
};

// A new numeric option needs a row here and a line in usage(), but no new branch in parse().
constexpr NumberOption kNumbers[] = {
    {"--port", 0, kMaxPort, &ServerOptions::port, nullptr, nullptr},
    {"--pg-connections", 1, 1024, &ServerOptions::pgConnections, nullptr, nullptr},
    {"--threads", 1, 256, nullptr, &HttpLimits::threads, nullptr},
    {"--max-connections", 1, 1000000, nullptr, &HttpLimits::maxConnections, nullptr},
    {"--address-connections", 0, 1000000, nullptr, &HttpLimits::perAddressConnections, nullptr},
    {"--header-bytes", 1024, 1 << 20, nullptr, &HttpLimits::headerBytes, nullptr},
    {"--body-bytes", 0, 1 << 20, nullptr, &HttpLimits::bodyBytes, nullptr},
    {"--idle-seconds", 1, 3600, nullptr, &HttpLimits::idleSeconds, nullptr},
    {"--max-score", 0, INT_MAX, nullptr, nullptr, &TrustSettings::maxScore},
    {"--posts-per-device", 0, 1000000, nullptr, nullptr, &TrustSettings::postsPerDevice},
    {"--posts-per-address", 0, 1000000, nullptr, nullptr, &TrustSettings::postsPerAddress},
    {"--gifts-per-device", 0, 1000000, nullptr, nullptr, &TrustSettings::giftTriesPerDevice},
    {"--gifts-per-address", 0, 1000000, nullptr, nullptr, &TrustSettings::giftTriesPerAddress},
    {"--gift-cap", 0, 1000000000, nullptr, nullptr, &TrustSettings::giftCap},
    {"--gift-address-cap", 0, 1000000000, nullptr, nullptr, &TrustSettings::giftAddressCap},
    {"--table-refresh-ms", -1, 3600000, nullptr, nullptr, &TrustSettings::tableRefreshMs},
};

// `value` can already hold an out-of-range number when this returns false, so parse() passes a
// local and copies it only on success.
bool parseBounded(const std::string& text, int low, int high, int& value) {
  return GameRequests::parseInt(text, value) && value >= low && value <= high;
}

}  // namespace

const char* ServerOptions::usage() {
  return "usage: kestrune-server [--host ADDR] [--port N] (--db FILE | --pg CONNINFO)\n"
         "         [--gifts FILE] [--game-config FILE] [--ads-config FILE] [--static DIR]\n"
         "         [--pg-connections N] [--trusted-proxy ADDR]\n"
         "  serving:  [--threads N] [--max-connections N] [--address-connections N]\n"
         "            [--header-bytes N] [--body-bytes N] [--idle-seconds N]\n"
         "  trust:    [--max-score N] [--posts-per-device N] [--posts-per-address N]\n"
         "            [--gifts-per-device N] [--gifts-per-address N] (per minute, 0: none)\n"
         "            [--gift-cap N] [--gift-address-cap N] [--table-refresh-ms N]\n";
}

bool ServerOptions::parse(const std::vector<std::string>& args, const std::string& dataDir,
                          std::string& error) {
  bool haveDb = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& opt = args[i];
    // Help ends parsing at once with success, before the store check, so "--help" alone is
    // accepted. Arguments before it have been checked already: a bad "--port" ahead of it still
    // fails.
    if (opt == "--help" || opt == "-h") {
      help = true;
      return true;
    }
    // Every option except help takes a value, so this test can come before the name is recognised.
    if (i + 1 >= args.size()) {
      error = opt.rfind("--", 0) == 0 ? opt + " needs a value" : "unknown argument " + opt;
      return false;
    }
    // Advancing `i` here consumes the value, so the next round starts at an option name.
    const std::string& value = args[++i];
    const NumberOption* number = nullptr;
    for (const NumberOption& candidate : kNumbers) {
      if (opt == candidate.name) number = &candidate;
    }
    if (number) {
      int parsed = 0;
      if (!parseBounded(value, number->low, number->high, parsed)) {
        error = opt + " needs a number from " + std::to_string(number->low) + " to " +
                std::to_string(number->high);
        return false;
      }
      if (number->field) this->*(number->field) = parsed;
      if (number->limit) limits.*(number->limit) = parsed;
      if (number->trust) trust.*(number->trust) = parsed;
      // Remembers an explicit choice, even one equal to the default, so that the PostgreSQL
      // default below does not overwrite it.
      if (opt == "--table-refresh-ms") tableRefreshSet = true;
    } else if (opt == "--host") {
      host = value;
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
    } else if (opt == "--static") {
      staticDir = value;
    } else if (opt == "--trusted-proxy") {
      trustedProxy = value;
    } else {
      error = "unknown option " + opt;
      return false;
    }
  }
  // The flags are equal when both stores were named or neither was, and either case is an error.
  if (haveDb == usePostgres) {
    error = "name one store: --db FILE or --pg CONNINFO";
    return false;
  }
  // Tested through haveDb, so an empty file name gets its own message and is not taken for a
  // missing --db.
  if (haveDb && dbPath.empty()) {
    error = "--db needs a file name";
    return false;
  }
  // Must follow the loop, because --pg and --table-refresh-ms may come in either order.
  if (usePostgres && !tableRefreshSet) trust.tableRefreshMs = kSharedTableRefreshMs;
  // An option given with an empty value also falls back to the file in `dataDir`.
  if (giftsPath.empty()) giftsPath = dataDir + "/gifts.txt";
  if (gameConfigPath.empty()) gameConfigPath = dataDir + "/game-config.json";
  if (adsConfigPath.empty()) adsConfigPath = dataDir + "/ads-config.json";
  return true;
}

}  // namespace kserver
