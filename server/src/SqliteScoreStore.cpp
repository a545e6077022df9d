// The default store: one SQLite file, created on first start, in WAL mode.
// Writes go through one connection behind a mutex; reads through their own
// connection, so a read never waits for a write to commit. The busy timeout
// lets several servers share the file.
#include <sqlite3.h>

#include <mutex>

#include "ScoreStore.h"

namespace kserver {
namespace {

// How long a connection keeps retrying a lock held by another one before the call gives up; for a
// score post or a gift claim that ends in kFailed.
constexpr int kBusyTimeoutMs = 5000;

// Run at every start, so each statement must tolerate what already exists. high_scores_rank has
// the same order as kSelectTop, which can then read the top rows without sorting;
// high_scores_device serves the lookup of a device's best in kInsertScore. The primary key of
// gift_claims rules out a second row for the same code and device.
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
    "CREATE INDEX IF NOT EXISTS high_scores_device ON high_scores (device_id, score);"
    "CREATE TABLE IF NOT EXISTS gift_claims ("
    " code TEXT NOT NULL,"
    " device_id TEXT NOT NULL,"
    " claimed_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,"
    " address TEXT NOT NULL DEFAULT '',"
    " PRIMARY KEY (code, device_id));";
// Files from before the address was kept; fails harmlessly when it is there.
constexpr const char* kAddAddress =
    "ALTER TABLE gift_claims ADD COLUMN address TEXT NOT NULL DEFAULT ''";
// Kept apart from kSchema because in an older file the column exists only after kAddAddress has
// run.
constexpr const char* kAddressIndex =
    "CREATE INDEX IF NOT EXISTS gift_claims_address ON gift_claims (code, address)";

// Comparison and insert are one statement, so no other write can come between them. With a best of
// 900, a post of 900 inserts nothing and one of 901 adds a row; the earlier rows stay.
constexpr const char* kInsertScore =
    "INSERT INTO high_scores (device_id, os, name, level, score)"
    " SELECT ?1, ?2, ?3, ?4, ?5 WHERE NOT EXISTS"
    " (SELECT 1 FROM high_scores WHERE device_id = ?1 AND score >= ?5)";
// Ids grow with each insert, so ordering equal scores by id puts the earlier post first.
constexpr const char* kSelectTop =
    "SELECT name, level, score FROM high_scores ORDER BY score DESC, id LIMIT ?1";
constexpr const char* kClaimedBy = "SELECT 1 FROM gift_claims WHERE code = ?1 AND device_id = ?2";
constexpr const char* kClaimCount = "SELECT COUNT(*) FROM gift_claims WHERE code = ?1";
constexpr const char* kClaimCountFrom =
    "SELECT COUNT(*) FROM gift_claims WHERE code = ?1 AND address = ?2";
constexpr const char* kInsertClaim =
    "INSERT INTO gift_claims (code, device_id, address) VALUES (?1, ?2, ?3)";
constexpr const char* kCountScores = "SELECT COUNT(*) FROM high_scores";

// Resets and clears a cached statement whichever way the caller leaves.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* stmt) : stmt_(stmt) {}
  ~StatementUse() {
    // A SELECT stopped at a row stays active and keeps its read snapshot until it is reset.
    sqlite3_reset(stmt_);
    // Bindings survive a reset; clearing them keeps one call's values from reaching the next.
    sqlite3_clear_bindings(stmt_);
  }
  // A copy would reset the statement a second time, possibly in the middle of another use.
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;
  sqlite3_stmt* get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_;
};

// Parameter indexes start at 1. SQLITE_TRANSIENT makes SQLite copy the bytes, so `text` need not
// outlive the call.
bool bindText(sqlite3_stmt* stmt, int index, const std::string& text) {
  return sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()),
                           SQLITE_TRANSIENT) == SQLITE_OK;
}

// One connection and its statements.
class Connection {
 public:
  ~Connection() {
    // Statements go first: sqlite3_close refuses to close a connection that still has unfinalized
    // ones.
    for (sqlite3_stmt* stmt : statements_) sqlite3_finalize(stmt);
    sqlite3_close(db_);
  }

  bool open(const std::string& path, std::string& error) {
    // NOMUTEX leaves out SQLite's own lock on the connection, so callers must never use one
    // Connection from two threads at once. The store's two mutexes see to that.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
      error = "cannot open " + path + ": " + sqlite3_errmsg(db_);
      return false;
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // In WAL mode, NORMAL does not sync on each commit: a power cut may lose the latest commits
    // but does not corrupt the file.
    return exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", error);
  }

  bool exec(const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    // The message is allocated by SQLite and has to be released with sqlite3_free, which accepts
    // null.
    error = message ? message : sqlite3_errmsg(db_);
    sqlite3_free(message);
    return false;
  }

  // The Connection keeps ownership of the statement, so callers must not finalize it. `error` is
  // written only on failure.
  sqlite3_stmt* prepare(const char* sql, std::string& error) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) {
      error = sqlite3_errmsg(db_);
      return nullptr;
    }
    statements_.push_back(stmt);
    return stmt;
  }

  sqlite3* db() const { return db_; }

 private:
  sqlite3* db_ = nullptr;
  std::vector<sqlite3_stmt*> statements_;
};

// -1 when the statement gives no single number.
int64_t countOf(sqlite3_stmt* stmt) {
  return sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : -1;
}

// Each statement belongs to the connection that prepared it and may be used only under that
// connection's mutex: writeMutex_ for writer_, readMutex_ for reader_. The claim checks are reads
// too, but run on writer_ because they must be part of its transaction.
class SqliteScoreStore final : public ScoreStore {
 public:
  bool open(const std::string& path, std::string& error) {
    if (!writer_.open(path, error) || !writer_.exec(kSchema, error)) {
      error = path + ": " + error;
      return false;
    }
    // The error is dropped because a column that is already there is the normal case. If the
    // column is really missing afterwards, creating the index below fails and reports it.
    std::string ignored;
    writer_.exec(kAddAddress, ignored);
    // The reader comes after the schema work, because preparing its statements needs the tables to
    // exist.
    if (!writer_.exec(kAddressIndex, error) || !reader_.open(path, error)) {
      error = path + ": " + error;
      return false;
    }
    insertScore_ = writer_.prepare(kInsertScore, error);
    claimedBy_ = writer_.prepare(kClaimedBy, error);
    claimCount_ = writer_.prepare(kClaimCount, error);
    claimCountFrom_ = writer_.prepare(kClaimCountFrom, error);
    insertClaim_ = writer_.prepare(kInsertClaim, error);
    selectTop_ = reader_.prepare(kSelectTop, error);
    countScores_ = reader_.prepare(kCountScores, error);
    // One check covers all seven: a later success does not clear `error`, so it holds the message
    // of the last prepare that failed.
    if (!insertScore_ || !claimedBy_ || !claimCount_ || !claimCountFrom_ || !insertClaim_ ||
        !selectTop_ || !countScores_) {
      error = path + ": " + error;
      return false;
    }
    return true;
  }

  PostResult addScore(const ScoreEntry& entry) override {
    std::lock_guard<std::mutex> lock(writeMutex_);
    StatementUse use(insertScore_);
    sqlite3_stmt* s = use.get();
    bool bound = bindText(s, 1, entry.deviceId) && sqlite3_bind_int(s, 2, entry.os) == SQLITE_OK &&
                 bindText(s, 3, entry.name) && sqlite3_bind_int(s, 4, entry.level) == SQLITE_OK &&
                 sqlite3_bind_int(s, 5, entry.score) == SQLITE_OK;
    // Outside a transaction the insert commits within this step, so a lock that outlasts the busy
    // timeout also ends up here.
    if (!bound || sqlite3_step(s) != SQLITE_DONE) return PostResult::kFailed;
    // No changed row means the WHERE NOT EXISTS found an equal or better score. The count belongs
    // to the connection's latest write, so it must be read while the mutex is still held.
    return sqlite3_changes(writer_.db()) == 1 ? PostResult::kStored : PostResult::kNotBetter;
  }

  bool topScores(int limit, std::vector<TableRow>& rows) override {
    rows.clear();
    std::lock_guard<std::mutex> lock(readMutex_);
    StatementUse use(selectTop_);
    sqlite3_stmt* s = use.get();
    if (sqlite3_bind_int(s, 1, limit) != SQLITE_OK) return false;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
      TableRow row;
      // The pointer is valid only until the next step, so the name is copied. The byte count is
      // asked for after the text, so that it measures the UTF-8 form just fetched.
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
      if (text) row.name.assign(text, static_cast<size_t>(sqlite3_column_bytes(s, 0)));
      row.level = sqlite3_column_int(s, 1);
      row.score = sqlite3_column_int(s, 2);
      rows.push_back(std::move(row));
    }
    // The loop also ends on errors; rows read so far are dropped so that a caller never sees a
    // partial table.
    if (rc != SQLITE_DONE) {
      rows.clear();
      return false;
    }
    return true;
  }

  ClaimResult claimGift(const GiftClaim& claim) override {
    std::lock_guard<std::mutex> lock(writeMutex_);
    std::string error;
    // IMMEDIATE takes the write lock first, so the counts cannot change
    // under the checks, in this process or another.
    if (!writer_.exec("BEGIN IMMEDIATE", error)) return ClaimResult::kFailed;
    // Its statements are reset by the time it returns, so none is still active when the
    // transaction ends.
    ClaimResult result = claimInTransaction(claim);
    const char* end = result == ClaimResult::kGranted ? "COMMIT" : "ROLLBACK";
    // A failed COMMIT can leave the transaction open, and the next BEGIN on this connection would
    // then fail, hence the extra ROLLBACK.
    if (!writer_.exec(end, error)) {
      writer_.exec("ROLLBACK", error);
      return ClaimResult::kFailed;
    }
    return result;
  }

  int64_t scoreCount() override {
    std::lock_guard<std::mutex> lock(readMutex_);
    StatementUse use(countScores_);
    return countOf(use.get());
  }

 private:
  // Needs writeMutex_ held and a transaction open. The device is checked before the caps, so one
  // that already redeemed the code hears kAlreadyUsed even when the cap is reached as well.
  ClaimResult claimInTransaction(const GiftClaim& claim) {
    {
      StatementUse use(claimedBy_);
      if (!bindText(use.get(), 1, claim.code) || !bindText(use.get(), 2, claim.deviceId)) {
        return ClaimResult::kFailed;
      }
      int rc = sqlite3_step(use.get());
      if (rc == SQLITE_ROW) return ClaimResult::kAlreadyUsed;
      if (rc != SQLITE_DONE) return ClaimResult::kFailed;
    }
    // With a cap of 100, a count of 99 lets this claim in as the hundredth, and a count of 100
    // refuses it. A cap of 0 skips the query.
    if (claim.totalCap > 0) {
      StatementUse use(claimCount_);
      if (!bindText(use.get(), 1, claim.code)) return ClaimResult::kFailed;
      int64_t count = countOf(use.get());
      // A failed count is -1, which would pass the cap comparison below, so it must be caught
      // first.
      if (count < 0) return ClaimResult::kFailed;
      if (count >= claim.totalCap) return ClaimResult::kCapReached;
    }
    if (claim.addressCap > 0) {
      StatementUse use(claimCountFrom_);
      if (!bindText(use.get(), 1, claim.code) || !bindText(use.get(), 2, claim.address)) {
        return ClaimResult::kFailed;
      }
      int64_t count = countOf(use.get());
      if (count < 0) return ClaimResult::kFailed;
      if (count >= claim.addressCap) return ClaimResult::kAddressCapReached;
    }
    // Recording the address here is what later address counts rely on.
    StatementUse use(insertClaim_);
    sqlite3_stmt* s = use.get();
    bool bound = bindText(s, 1, claim.code) && bindText(s, 2, claim.deviceId) &&
                 bindText(s, 3, claim.address);
    return bound && sqlite3_step(s) == SQLITE_DONE ? ClaimResult::kGranted : ClaimResult::kFailed;
  }

  std::mutex writeMutex_;
  std::mutex readMutex_;
  Connection writer_;
  Connection reader_;
  // Borrowed pointers: the connections above finalize them.
  sqlite3_stmt* insertScore_ = nullptr;
  sqlite3_stmt* claimedBy_ = nullptr;
  sqlite3_stmt* claimCount_ = nullptr;
  sqlite3_stmt* claimCountFrom_ = nullptr;
  sqlite3_stmt* insertClaim_ = nullptr;
  sqlite3_stmt* selectTop_ = nullptr;
  sqlite3_stmt* countScores_ = nullptr;
};

}  // namespace

std::unique_ptr<ScoreStore> openSqliteStore(const std::string& path, std::string& error) {
  auto store = std::make_unique<SqliteScoreStore>();
  // On failure the half-opened store is destroyed here, which closes whatever it had opened.
  if (!store->open(path, error)) return nullptr;
  return store;
}

}  // namespace kserver
