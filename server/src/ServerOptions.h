#pragma once
// The server's command line.
#include <string>
#include <vector>

#include "GameRequests.h"
#include "HttpServer.h"

namespace kserver {

struct ServerOptions {
  std::string host = "127.0.0.1";
  int port = 8080;
  std::string dbPath;    // SQLite file (the default store)
  std::string conninfo;  // PostgreSQL connection string, when usePostgres
  bool usePostgres = false;
  std::string giftsPath;
  std::string gameConfigPath;
  std::string adsConfigPath;
  std::string staticDir;     // served under "/" when set
  std::string trustedProxy;  // a balancer's address
  int pgConnections = 8;
  HttpLimits limits;
  TrustSettings trust;
  bool tableRefreshSet = false;
  bool help = false;

  // False with `error` set for an unknown option, a missing or bad value,
  // or neither/both of --db and --pg. Paths left empty take `dataDir`'s files.
  bool parse(const std::vector<std::string>& args, const std::string& dataDir, std::string& error);

  static const char* usage();
};

}  // namespace kserver
