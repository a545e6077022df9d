// The default store: one SQLite file, created on first start. One
// connection behind a mutex; WAL lets other processes read meanwhile and the
// busy timeout lets several servers share the file.
#include <sqlite3.h>

#include <mutex>

#include "ScoreStore.h"

namespace kserver {
namespace {

constexpr int kBusyTimeoutMs = 5000;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS high_scores ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " device_id TEXT NOT NULL,"
    " os INTEGER NOT NULL,"
    " name TEXT NOT NULL,"
    " level INTEGER NOT NULL,"
    " score INTEGER NOT NULL,"
    " posted_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP);"
    "CREATE INDEX IF NOT EXISTS high_scores_rank ON high_scores (score DESC, id);"
    "CREATE TABLE IF NOT EXISTS gift_claims ("
    " code TEXT NOT NULL,"
    " device_id TEXT NOT NULL,"
    " claimed_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,"
    " PRIMARY KEY (code, device_id));";

constexpr const char* kInsertScore =
    "INSERT INTO high_scores (device_id, os, name, level, score) VALUES (?1, ?2, ?3, ?4, ?5)";
constexpr const char* kSelectTop =
    "SELECT name, level, score FROM high_scores ORDER BY score DESC, id LIMIT ?1";
constexpr const char* kInsertClaim =
    "INSERT INTO gift_claims (code, device_id) VALUES (?1, ?2) ON CONFLICT DO NOTHING";
constexpr const char* kCountScores = "SELECT COUNT(*) FROM high_scores";

// Resets and clears a cached statement whichever way the caller leaves.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* stmt) : stmt_(stmt) {}
  ~StatementUse() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;
  sqlite3_stmt* get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_;
};

bool bindText(sqlite3_stmt* stmt, int index, const std::string& text) {
  return sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()),
                           SQLITE_TRANSIENT) == SQLITE_OK;
}

class SqliteScoreStore final : public ScoreStore {
 public:
  ~SqliteScoreStore() override {
    for (sqlite3_stmt* stmt : {insertScore_, selectTop_, insertClaim_, countScores_}) {
      sqlite3_finalize(stmt);
    }
    sqlite3_close(db_);
  }

  bool open(const std::string& path, std::string& error) {
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
      error = "cannot open " + path + ": " + sqlite3_errmsg(db_);
      return false;
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    if (!exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", error) ||
        !exec(kSchema, error)) {
      error = path + ": " + error;
      return false;
    }
    if (!prepare(kInsertScore, &insertScore_, error) || !prepare(kSelectTop, &selectTop_, error) ||
        !prepare(kInsertClaim, &insertClaim_, error) ||
        !prepare(kCountScores, &countScores_, error)) {
      error = path + ": " + error;
      return false;
    }
    return true;
  }

  bool addScore(const ScoreEntry& entry) override {
    std::lock_guard<std::mutex> lock(mutex_);
    StatementUse use(insertScore_);
    sqlite3_stmt* s = use.get();
    bool bound = bindText(s, 1, entry.deviceId) && sqlite3_bind_int(s, 2, entry.os) == SQLITE_OK &&
                 bindText(s, 3, entry.name) && sqlite3_bind_int(s, 4, entry.level) == SQLITE_OK &&
                 sqlite3_bind_int(s, 5, entry.score) == SQLITE_OK;
    return bound && sqlite3_step(s) == SQLITE_DONE;
  }

  bool topScores(int limit, std::vector<TableRow>& rows) override {
    rows.clear();
    std::lock_guard<std::mutex> lock(mutex_);
    StatementUse use(selectTop_);
    sqlite3_stmt* s = use.get();
    if (sqlite3_bind_int(s, 1, limit) != SQLITE_OK) return false;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
      TableRow row;
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
      if (text) row.name.assign(text, static_cast<size_t>(sqlite3_column_bytes(s, 0)));
      row.level = sqlite3_column_int(s, 1);
      row.score = sqlite3_column_int(s, 2);
      rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) {
      rows.clear();
      return false;
    }
    return true;
  }

  ClaimResult claimGift(const std::string& code, const std::string& deviceId) override {
    std::lock_guard<std::mutex> lock(mutex_);
    StatementUse use(insertClaim_);
    sqlite3_stmt* s = use.get();
    if (!bindText(s, 1, code) || !bindText(s, 2, deviceId) || sqlite3_step(s) != SQLITE_DONE) {
      return ClaimResult::kFailed;
    }
    return sqlite3_changes(db_) == 1 ? ClaimResult::kGranted : ClaimResult::kAlreadyUsed;
  }

  int64_t scoreCount() override {
    std::lock_guard<std::mutex> lock(mutex_);
    StatementUse use(countScores_);
    if (sqlite3_step(use.get()) != SQLITE_ROW) return -1;
    return sqlite3_column_int64(use.get(), 0);
  }

 private:
  bool exec(const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    error = message ? message : sqlite3_errmsg(db_);
    sqlite3_free(message);
    return false;
  }

  bool prepare(const char* sql, sqlite3_stmt** stmt, std::string& error) {
    if (sqlite3_prepare_v2(db_, sql, -1, stmt, nullptr) == SQLITE_OK) return true;
    error = sqlite3_errmsg(db_);
    return false;
  }

  std::mutex mutex_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* insertScore_ = nullptr;
  sqlite3_stmt* selectTop_ = nullptr;
  sqlite3_stmt* insertClaim_ = nullptr;
  sqlite3_stmt* countScores_ = nullptr;
};

}  // namespace

std::unique_ptr<ScoreStore> openSqliteStore(const std::string& path, std::string& error) {
  auto store = std::make_unique<SqliteScoreStore>();
  if (!store->open(path, error)) return nullptr;
  return store;
}

}  // namespace kserver
