#pragma once
// Shared pieces of the server tests: a fresh store on either backend, a
// running server over it, and a plain HTTP GET.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ServerHarness.h"
#include "TempPostgres.h"

namespace kserver::testing {

enum class Backend { kSqlite, kPostgres };

std::string backendName(const ::testing::TestParamInfo<Backend>& info);

// Where one test's data lives; the same location can be opened again.
struct StoreLocation {
  Backend backend = Backend::kSqlite;
  std::string sqlitePath;
  std::string conninfo;
};

struct HttpReply {
  int status = -1;  // -1: no reply at all
  std::string body;
};

// `target` is sent as written (already url-encoded).
HttpReply httpGet(int port, const std::string& target);

// A name or code url-encoded the way the game's client does it.
std::string urlEncode(const std::string& text);

struct ScoreRow {
  std::string name;
  int level = 0;
  int score = 0;
  bool operator==(const ScoreRow&) const = default;
};
// The rows of a high-score reply; false when the body is not the array of
// objects the game reads.
bool parseTable(const std::string& body, std::vector<ScoreRow>& rows);

// Each test gets its own SQLite file or PostgreSQL database.
class BackendTest : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::unique_ptr<ScoreStore> openStore(const StoreLocation& location);
  // Starts `server_` over the test's location (again after a restart).
  void startServer();
  HttpReply get(const std::string& target) { return httpGet(server_.port(), target); }
  std::string post(const std::string& device, const std::string& encodedName, int level,
                   int score);

  // The program's PostgreSQL server (Postgres tests only).
  TempPostgres* postgres();

  StoreLocation location_;
  ServerHarness server_;
  std::string folder_;
};

}  // namespace kserver::testing
