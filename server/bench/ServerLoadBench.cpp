// The game server against its floors, round by round in one run, so a busy
// machine slows both sides alike:
//  - reading the table (100 rows) against the same HTTP library, with the
//    same settings, serving the same bytes from memory;
//  - posting a score (every post beats the device's best, so each one is
//    stored and the table replaced) against the same HTTP library doing
//    one bare INSERT per request with the same durability (SQLite in WAL
//    mode with synchronous=NORMAL; PostgreSQL through a pool of as many
//    connections, on the same throw-away server run without fsync);
// at 16 and 64 keep-alive clients, on SQLite and on PostgreSQL. Each goal
// line is the median of the rounds' ratios of requests per second.
//
//   bench_server_load [--rounds N] [--seconds S]
#include <libpq-fe.h>
#include <sqlite3.h>

#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>

#include "LoadClients.h"
#include "ServerHarness.h"
#include "TempPostgres.h"

namespace {

using namespace kserver;
using namespace kserver::bench;

// Compares the game server with a bare Floor on each database and prints how much of the floor's
// rate it reaches. main makes one Store per database, and prepare starts its server, fills the
// table over HTTP and hands the floor the bytes read back. Each round then runs the same reads and
// posts against both, while series and ratios collect the figures for the end. The tables have to
// exist before the bare inserts are prepared, and both servers stop before their databases go
// away.
constexpr int kClientCounts[] = {16, 64};
// Given to the server's store and to the bare inserts alike, so neither side gains from more
// connections.
constexpr int kPgConnections = 16;
// Only printed beside each ratio; a lower result does not change the exit status.
constexpr double kAim = 0.5;
constexpr const char* kTablePath = "/mobile/GameHighScoresByCode?gameCode=KESTRUNE";

// One bare INSERT per call, nothing else.
class BareInsert {
 public:
  virtual ~BareInsert() = default;
  virtual bool insert(const std::string& device, int level, int score) = 0;
};

// All HTTP threads share one connection and one prepared statement, so the mutex has to cover the
// whole of bind, step and reset.
class SqliteInsert final : public BareInsert {
 public:
  ~SqliteInsert() override {
    // The statement goes first, since sqlite3_close refuses to close a connection that still has
    // one. Both calls accept null, so this also works after an open that failed halfway.
    sqlite3_finalize(stmt_);
    sqlite3_close(db_);
  }
  // Preparing checks the INSERT against the schema, so high_scores must already be in the file;
  // main runs openSqliteStore on the same path first.
  bool open(const std::string& path) {
    return sqlite3_open(path.c_str(), &db_) == SQLITE_OK &&
           sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr,
                        nullptr, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v2(db_,
                              "INSERT INTO high_scores (device_id, os, name, level, score) "
                              "VALUES (?1, 4, 'n', ?2, ?3)",
                              -1, &stmt_, nullptr) == SQLITE_OK;
  }
  bool insert(const std::string& device, int level, int score) override {
    std::lock_guard<std::mutex> lock(mutex_);
    sqlite3_bind_text(stmt_, 1, device.data(), static_cast<int>(device.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(stmt_, 2, level);
    sqlite3_bind_int(stmt_, 3, score);
    bool ok = sqlite3_step(stmt_) == SQLITE_DONE;
    // Needed after a failed step too: SQLite rejects new bindings on a statement that has run and
    // was not reset.
    sqlite3_reset(stmt_);
    return ok;
  }

 private:
  std::mutex mutex_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* stmt_ = nullptr;
};

// A fixed pool of connections. all_ owns them and closes them at the end, while idle_ lists those
// free right now; insert takes one from it and puts it back after the query.
class PgInsert final : public BareInsert {
 public:
  ~PgInsert() override {
    for (PGconn* conn : all_) PQfinish(conn);
  }
  bool open(const std::string& conninfo, int connections) {
    for (int i = 0; i < connections; ++i) {
      PGconn* conn = PQconnectdb(conninfo.c_str());
      // Kept before the status is known, because a connection that failed also has to be given to
      // PQfinish.
      all_.push_back(conn);
      if (PQstatus(conn) != CONNECTION_OK) return false;
      // A prepared statement belongs to its connection, so each one needs its own.
      PGresult* r = PQprepare(conn, "bare",
                              "INSERT INTO high_scores (device_id, os, name, level, score) "
                              "VALUES ($1, 4, 'n', $2, $3)",
                              3, nullptr);
      bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
      PQclear(r);
      if (!ok) return false;
      idle_.push_back(conn);
    }
    return true;
  }
  bool insert(const std::string& device, int level, int score) override {
    PGconn* conn;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // With more clients than connections, the extra ones wait here; the predicate also covers
      // spurious wakeups.
      available_.wait(lock, [this] { return !idle_.empty(); });
      conn = idle_.back();
      idle_.pop_back();
    }
    std::string levelText = std::to_string(level), scoreText = std::to_string(score);
    // These pointers lead into device and the two strings above, which therefore have to live
    // until the query returns.
    const char* values[] = {device.c_str(), levelText.c_str(), scoreText.c_str()};
    PGresult* r = PQexecPrepared(conn, "bare", 3, values, nullptr, nullptr, 0);
    bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    PQclear(r);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // The connection goes back whether or not the insert worked; otherwise each failure would
      // shrink the pool until insert waited forever.
      idle_.push_back(conn);
    }
    // One connection came back, so one waiter is enough, and the lock is already free when it
    // wakes.
    available_.notify_one();
    return ok;
  }

 private:
  std::mutex mutex_;
  std::condition_variable available_;
  std::vector<PGconn*> all_;
  std::vector<PGconn*> idle_;
};

// The same HTTP library and settings as the game server, with a bare
// handler: the table's bytes from memory, or one insert.
class Floor {
 public:
  // The handler keeps a reference to insert, so the insert has to outlive this object. table_ is
  // declared before http_ and is therefore ready before the server exists and destroyed after it.
  Floor(std::shared_ptr<const std::string> table, BareInsert& insert)
      : table_(std::move(table)),
        http_([this, &insert](const HttpRequest& request) { return answer(request, insert); },
              HttpLimits{}) {}
  bool start() {
    port_ = http_.bind("127.0.0.1", 0);
    return port_ > 0;
  }
  int port() const { return port_; }

 private:
  // The table's path gets the shared bytes, and a request for another path that arrives here is
  // treated as a post.
  Reply answer(const HttpRequest& request, BareInsert& insert) {
    Reply reply;
    if (request.path == "/mobile/GameHighScoresByCode") {
      reply.contentType = "application/json; charset=utf-8";
      reply.shared = table_;
      return reply;
    }
    // A missing parameter becomes an empty string, which atoi reads as 0.
    auto value = [&](const char* key) {
      auto it = request.params.find(key);
      return it == request.params.end() ? std::string() : it->second;
    };
    bool ok = insert.insert(value("deviceId"), std::atoi(value("level").c_str()),
                            std::atoi(value("score").c_str()));
    reply.contentType = "text/plain; charset=utf-8";
    // The same "1" that the game server answers for a stored score, so one check fits both sides.
    reply.body = ok ? "1" : "0";
    return reply;
  }
  std::shared_ptr<const std::string> table_;
  HttpServer http_;
  int port_ = -1;
};

// Cell results by name across rounds.
struct Series {
  std::vector<double> perSecond;
  std::vector<double> latenciesMs;
  int errors = 0;
  // Rates stay one per cell run, for a median over rounds, while latencies are pooled, so a
  // percentile covers the requests of all rounds together.
  void add(const Cell& cell) {
    perSecond.push_back(cell.perSecond());
    latenciesMs.insert(latenciesMs.end(), cell.latenciesMs.begin(), cell.latenciesMs.end());
    errors += cell.errors;
  }
};

// Every post of a run carries a score higher than the last of its client.
std::atomic<int> postCounter{1000000};

// The prefix and the client number form the device id, so "b0-" and client 3 post as b0-3. All
// threads draw from one counter, so no score is used twice; score 1000000 goes to level 1 +
// 1000000 % 28 = 9.
Target postTarget(const std::string& prefix) {
  return [prefix](int client, int) {
    int score = postCounter.fetch_add(1);
    return "/mobile/AddGameHighScores?gameCode=KESTRUNE&deviceId=" + prefix +
           std::to_string(client) + "&os=4&name=Bench&level=" + std::to_string(1 + score % 28) +
           "&score=" + std::to_string(score);
  };
}

// The member order matters: members are destroyed from the last to the first, so the floor goes
// before the insert it refers to.
struct Store {
  std::string label;
  ServerHarness server;
  std::unique_ptr<BareInsert> insert;
  std::unique_ptr<Floor> floor;
};

// Makes one store ready to measure, or returns false with the reason in error. The server has to
// be running and filled first, because the floor's table is copied from its reply.
bool prepare(Store& store, std::unique_ptr<ScoreStore> scores, std::unique_ptr<BareInsert> insert,
             bool shared, std::string& error) {
  TrustSettings trust = ServerHarness::testTrust();  // no rate limits: one address posts all
  if (shared) trust.tableRefreshMs = 1000;
  if (!store.server.start(std::move(scores), error, {}, trust)) return false;
  // A full table of 100 rows.
  for (int i = 0; i < GameRequests::kTableRows; ++i) {
    // Every seed posts as a device of its own, so none competes with an earlier best. For example,
    // i = 30 posts level 3 and score 1110.
    auto reply = httplib::Client("127.0.0.1", store.server.port())
                     .Get("/mobile/AddGameHighScores?gameCode=KESTRUNE&deviceId=seed" +
                          std::to_string(i) + "&os=4&name=Player%20" + std::to_string(i) +
                          "&level=" + std::to_string(1 + i % 28) + "&score=" + std::to_string(i * 37));
    if (!reply || reply->body != "1") {
      error = "cannot seed the table";
      return false;
    }
  }
  auto table = httplib::Client("127.0.0.1", store.server.port()).Get(kTablePath);
  if (!table) {
    error = "cannot read the table";
    return false;
  }
  // Moved into the store first, since the floor made next keeps a reference to the object held
  // there.
  store.insert = std::move(insert);
  store.floor = std::make_unique<Floor>(std::make_shared<const std::string>(table->body), *store.insert);
  if (!store.floor->start()) {
    error = "cannot start the floor";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 3;
  double seconds = 0.5;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string opt = argv[i];
    if (opt == "--rounds") rounds = std::clamp(std::atoi(argv[i + 1]), 1, 50);
    if (opt == "--seconds") seconds = std::clamp(std::atof(argv[i + 1]), 0.1, 30.0);
  }
  std::signal(SIGPIPE, SIG_IGN);
  char pattern[] = "/tmp/kestrune-server-bench-XXXXXX";
  // mkdtemp writes the real name over the X's, which is why pattern is a writable array and is
  // copied only afterwards.
  if (!mkdtemp(pattern)) return 1;
  std::string folder = pattern;
  std::string error;

  std::vector<std::unique_ptr<Store>> stores;
  {
    auto store = std::make_unique<Store>();
    store->label = "sqlite";
    auto insert = std::make_unique<SqliteInsert>();
    // The store opened on floor.db is dropped when this statement ends; the bare insert then works
    // on the file alone.
    bool ok = openSqliteStore(folder + "/floor.db", error) && insert->open(folder + "/floor.db");
    if (!ok || !prepare(*store, openSqliteStore(folder + "/bench.db", error), std::move(insert),
                        false, error)) {
      std::fprintf(stderr, "sqlite: %s\n", error.c_str());
      return 1;
    }
    stores.push_back(std::move(store));
  }
  TempPostgres pg;
  // PostgreSQL is optional: if it cannot be set up, the reason is printed and the run goes on with
  // SQLite alone. A failure on the SQLite side ends the program.
  if (pg.start(error) && pg.createDatabase("bench", error) && pg.createDatabase("floor", error)) {
    auto store = std::make_unique<Store>();
    store->label = "postgresql";
    auto insert = std::make_unique<PgInsert>();
    bool ok = openPostgresStore(pg.conninfo("floor"), 1, error) &&
              insert->open(pg.conninfo("floor"), kPgConnections);
    if (ok && prepare(*store, openPostgresStore(pg.conninfo("bench"), kPgConnections, error),
                      std::move(insert), true, error)) {
      stores.push_back(std::move(store));
    } else {
      std::fprintf(stderr, "postgresql: %s\n", error.c_str());
    }
  } else {
    std::fprintf(stderr, "postgresql: %s\n", error.c_str());
  }

  // More than 2 bytes rules out an empty array, "[]".
  Check tableOk = [](int status, const std::string& body) { return status == 200 && body.size() > 2; };
  Check postOk = [](int status, const std::string& body) { return status == 200 && body == "1"; };
  Target read = [](int, int) { return std::string(kTablePath); };
  std::map<std::string, Series> series;
  std::map<std::string, std::vector<double>> ratios;
  for (int round = 0; round < rounds; ++round) {
    for (auto& store : stores) {
      for (int clients : kClientCounts) {
        std::string cell = store->label + " " + std::to_string(clients);
        Cell ours = runCell(store->server.port(), clients, read, tableOk, 1 << 30, seconds);
        // The floor runs right after the server with the same client count, so each ratio compares
        // neighbouring stretches of time.
        Cell bare = runCell(store->floor->port(), clients, read, tableOk, 1 << 30, seconds);
        series["read " + cell + " server"].add(ours);
        series["read " + cell + " floor"].add(bare);
        // A floor that served nothing gives a ratio of 0, which avoids the division and still
        // counts in the median.
        ratios["table read / floor, " + store->label + ", " + std::to_string(clients) + " clients"]
            .push_back(bare.perSecond() > 0 ? ours.perSecond() / bare.perSecond() : 0);
        // The round number in the prefix gives every round new devices, and the letter keeps the
        // server's ids apart from the floor's.
        ours = runCell(store->server.port(), clients, postTarget("b" + std::to_string(round) + "-"),
                       postOk, 1 << 30, seconds);
        bare = runCell(store->floor->port(), clients, postTarget("f" + std::to_string(round) + "-"),
                       postOk, 1 << 30, seconds);
        series["post " + cell + " server"].add(ours);
        series["post " + cell + " floor"].add(bare);
        ratios["post / bare insert, " + store->label + ", " + std::to_string(clients) + " clients"]
            .push_back(bare.perSecond() > 0 ? ours.perSecond() / bare.perSecond() : 0);
      }
    }
  }
  // Both servers stop here, before the database and the folder they work on are taken away.
  for (auto& store : stores) {
    store->server.stop();
    store->floor.reset();
  }
  pg.stop();
  std::error_code ec;
  // With ec a failed removal does not throw, so the results below are still printed.
  std::filesystem::remove_all(folder, ec);

  std::printf("%d rounds of %.1f s per cell; req/s medians, latencies over all rounds\n", rounds,
              seconds);
  std::printf("%-34s %10s %8s %8s %7s\n", "cell", "req/s", "p50 ms", "p99 ms", "errors");
  int errors = 0;
  // The map is sorted by name, so posts are listed before reads and postgresql before sqlite.
  for (auto& [name, s] : series) {
    std::printf("%-34s %10.0f %8.2f %8.2f %7d\n", name.c_str(), median(s.perSecond),
                percentile(s.latenciesMs, 0.5), percentile(s.latenciesMs, 0.99), s.errors);
    errors += s.errors;
  }
  for (auto& [what, values] : ratios) {
    // For an even number of rounds the median is the upper of the two middle values: 0.4 and 0.6
    // give 0.6.
    std::printf("%s = %.3f (aim: at least %.2f)\n", what.c_str(), median(values), kAim);
  }
  return errors ? 1 : 0;
}
