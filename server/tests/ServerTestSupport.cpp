/*
 * Gives the server tests a running server on either store and the helpers to talk to it. Each
 * backend test gets a temporary folder and then an SQLite file in it or a new database on one
 * shared PostgreSQL server. The place is kept in location_, so a test can stop the server and call
 * startServer again on the same data. Requests travel over a real local connection through
 * httpGet, and parseTable turns the listing back into rows. TearDown stops the server before its
 * folder is removed.
 */
#include "ServerTestSupport.h"

#include <httplib.h>
#include <rapidjson/document.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>

#include "TempPostgres.h"

namespace kserver::testing {
namespace {

// One PostgreSQL server for the whole program, started by the first test
// that needs it and stopped when the program ends.
class PostgresEnvironment : public ::testing::Environment {
 public:
  // The start is tried once and its outcome kept, so after a failure later tests get null and the
  // same message at once instead of trying again.
  static TempPostgres* server(std::string& error) {
    if (!started_) {
      started_ = true;
      ok_ = instance().start(startError_);
    }
    error = startError_;
    return ok_ ? &instance() : nullptr;
  }
  void TearDown() override { instance().stop(); }

 private:
  static TempPostgres& instance() {
    static TempPostgres pg;
    return pg;
  }
  static inline bool started_ = false;
  static inline bool ok_ = false;
  static inline std::string startError_;
};

// Registered before main runs, as GoogleTest needs it before the tests start. GoogleTest owns the
// object and deletes it.
[[maybe_unused]] ::testing::Environment* const kPostgresEnvironment =
    ::testing::AddGlobalTestEnvironment(new PostgresEnvironment);

}  // namespace

std::string backendName(const ::testing::TestParamInfo<Backend>& info) {
  return info.param == Backend::kSqlite ? "Sqlite" : "Postgres";
}

HttpReply httpGet(int port, const std::string& target) {
  httplib::Client client("127.0.0.1", port);
  // The target goes out as given, so callers must encode it themselves.
  client.set_url_encode(false);
  client.set_connection_timeout(5);
  client.set_read_timeout(10);
  auto result = client.Get(target);
  if (!result) return {};
  return {result->status, result->body};
}

// Works byte by byte: "Ø" is C3 98 in UTF-8 and becomes "%C3%98", and a space becomes "%20". The
// unsigned copy matters because a negative char shifted right would index outside kHex.
std::string urlEncode(const std::string& text) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  for (char c : text) {
    auto b = static_cast<unsigned char>(c);
    if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') ||
        std::string_view("!'()*~").find(c) != std::string_view::npos) {
      out.push_back(c);
    } else {
      out += {'%', kHex[b >> 4], kHex[b & 15]};
    }
  }
  return out;
}

// Returns false on the first item of the wrong shape, with `rows` holding those before it. Types
// are tested before reading because RapidJSON's getters assert on a wrong type.
bool parseTable(const std::string& body, std::vector<ScoreRow>& rows) {
  rows.clear();
  rapidjson::Document doc;
  doc.Parse(body.c_str(), body.size());
  if (doc.HasParseError() || !doc.IsArray()) return false;
  for (const auto& item : doc.GetArray()) {
    if (!item.IsObject() || !item.HasMember("Name") || !item["Name"].IsString() ||
        !item.HasMember("Level") || !item["Level"].IsInt() || !item.HasMember("HighScore") ||
        !item["HighScore"].IsInt()) {
      return false;
    }
    rows.push_back({std::string(item["Name"].GetString(), item["Name"].GetStringLength()),
                    item["Level"].GetInt(), item["HighScore"].GetInt()});
  }
  return true;
}

void BackendTest::SetUp() {
  static std::atomic<int> counter{0};
  location_.backend = GetParam();
  char pattern[] = "/tmp/kestrune-server-test-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  folder_ = pattern;
  if (location_.backend == Backend::kSqlite) {
    location_.sqlitePath = folder_ + "/scores.db";
  } else {
    std::string error;
    TempPostgres* pg = PostgresEnvironment::server(error);
    ASSERT_NE(pg, nullptr) << "PostgreSQL could not be started: " << error;
    // The process id separates test programs running side by side and the counter separates tests
    // within one, giving names such as "t4321_0".
    std::string db = "t" + std::to_string(getpid()) + "_" + std::to_string(counter++);
    ASSERT_TRUE(pg->createDatabase(db, error)) << error;
    location_.conninfo = pg->conninfo(db);
  }
  startServer();
}

void BackendTest::TearDown() {
  server_.stop();
  std::error_code ec;
  // folder_ is still empty if mkdtemp failed, as TearDown runs after a failed SetUp too.
  if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
}

TempPostgres* BackendTest::postgres() {
  std::string error;
  return PostgresEnvironment::server(error);
}

std::unique_ptr<ScoreStore> BackendTest::openStore(const StoreLocation& location) {
  std::string error;
  auto store = location.backend == Backend::kSqlite
                   ? openSqliteStore(location.sqlitePath, error)
                   : openPostgresStore(location.conninfo, 4, error);
  // ASSERT_TRUE would not compile in a function that returns a value, so a failure is recorded
  // here and the null store is still returned.
  EXPECT_TRUE(store) << error;
  return store;
}

void BackendTest::startServer() {
  std::string error;
  ASSERT_TRUE(server_.start(openStore(location_), error)) << error;
}

std::string BackendTest::post(const std::string& device, const std::string& encodedName,
                              int level, int score) {
  return get("/mobile/AddGameHighScores?gameCode=KESTRUNE&deviceId=" + device +
             "&os=4&name=" + encodedName + "&level=" + std::to_string(level) +
             "&score=" + std::to_string(score))
      .body;
}

}  // namespace kserver::testing
