// The shared store: a PostgreSQL database that several server processes may
// use at once. A small pool of connections, each with its statements
// prepared; every value travels as a bound parameter.
#include <libpq-fe.h>

#include <charconv>
#include <condition_variable>
#include <initializer_list>
#include <mutex>
#include <vector>

#include "ScoreStore.h"

namespace kserver {
namespace {

// Any fixed number; servers starting together take turns creating the tables.
constexpr const char* kSchema =
    "BEGIN;"
    "SELECT pg_advisory_xact_lock(736152);"
    "CREATE TABLE IF NOT EXISTS high_scores ("
    " id BIGSERIAL PRIMARY KEY,"
    " device_id TEXT NOT NULL,"
    " os INTEGER NOT NULL,"
    " name TEXT NOT NULL,"
    " level INTEGER NOT NULL,"
    " score INTEGER NOT NULL,"
    " posted_at TIMESTAMPTZ NOT NULL DEFAULT now());"
    "CREATE INDEX IF NOT EXISTS high_scores_rank ON high_scores (score DESC, id);"
    "CREATE TABLE IF NOT EXISTS gift_claims ("
    " code TEXT NOT NULL,"
    " device_id TEXT NOT NULL,"
    " claimed_at TIMESTAMPTZ NOT NULL DEFAULT now(),"
    " PRIMARY KEY (code, device_id));"
    "ALTER TABLE gift_claims ADD COLUMN IF NOT EXISTS address TEXT NOT NULL DEFAULT '';"
    "CREATE INDEX IF NOT EXISTS gift_claims_address ON gift_claims (code, address);"
    "CREATE INDEX IF NOT EXISTS high_scores_device ON high_scores (device_id, score);"
    "COMMIT;";

// A prepared statement: `name` identifies it within a connection, and `params` must equal the
// number of $n placeholders in `sql`.
struct Statement {
  const char* name;
  const char* sql;
  int params;
};

// Inserts when the device has no row with an equal or higher score. With 500 stored, a post of 500
// or 400 adds nothing, while 600 adds a row and leaves the old one in place. The row count then
// tells addScore which it was.
constexpr Statement kInsertScore{
    "insert_score",
    "INSERT INTO high_scores (device_id, os, name, level, score)"
    " SELECT $1::text, $2::integer, $3::text, $4::integer, $5::integer WHERE NOT EXISTS"
    " (SELECT 1 FROM high_scores WHERE device_id = $1 AND score >= $5)",
    5};
// Equal scores rank by id, lower first. The index high_scores_rank has the same order, so the top
// rows can be read from it without a sort.
constexpr Statement kSelectTop{
    "select_top", "SELECT name, level, score FROM high_scores ORDER BY score DESC, id LIMIT $1", 1};
// A claim runs under a transaction-scoped lock on its code, so the counts
// hold until it commits, whichever server process runs it.
constexpr Statement kLockCode{"lock_code", "SELECT pg_advisory_xact_lock(hashtext($1))", 1};
constexpr Statement kClaimedBy{
    "claimed_by", "SELECT 1 FROM gift_claims WHERE code = $1 AND device_id = $2", 2};
constexpr Statement kClaimCount{"claim_count", "SELECT COUNT(*) FROM gift_claims WHERE code = $1",
                                1};
constexpr Statement kClaimCountFrom{
    "claim_count_from", "SELECT COUNT(*) FROM gift_claims WHERE code = $1 AND address = $2", 2};
constexpr Statement kInsertClaim{
    "insert_claim", "INSERT INTO gift_claims (code, device_id, address) VALUES ($1, $2, $3)", 3};
constexpr Statement kCountScores{"count_scores", "SELECT COUNT(*) FROM high_scores", 0};
// prepareAll goes through this list; a statement left out of it would be unknown to the database
// when run.
constexpr Statement kStatements[] = {kInsertScore,  kSelectTop,      kLockCode,
                                     kClaimedBy,    kClaimCount,     kClaimCountFrom,
                                     kInsertClaim,  kCountScores};

// Null or text that is not a number gives 0, since from_chars leaves the value alone when it
// fails.
int toInt(const char* text) {
  int value = 0;
  std::string_view view(text ? text : "");
  std::from_chars(view.data(), view.data() + view.size(), value);
  return value;
}

// Owns one PGresult and clears it at the end of its scope. Copying is ruled out because two owners
// would clear it twice; a null result is fine for PQclear.
class Result {
 public:
  explicit Result(PGresult* result) : result_(result) {}
  ~Result() { PQclear(result_); }
  Result(const Result&) = delete;
  Result& operator=(const Result&) = delete;
  PGresult* get() const { return result_; }
  // A null result, as libpq returns when out of memory, counts as a failure.
  bool is(ExecStatusType status) const { return result_ && PQresultStatus(result_) == status; }

 private:
  PGresult* result_;
};

// The server logs nothing; "table already exists" is no news.
void ignoreNotice(void*, const char*) {}

// Prepared statements live in the database session, so this runs for each new connection and again
// after a reset.
bool prepareAll(PGconn* conn, std::string& error) {
  for (const Statement& st : kStatements) {
    Result r(PQprepare(conn, st.name, st.sql, st.params, nullptr));
    if (!r.is(PGRES_COMMAND_OK)) {
      error = PQerrorMessage(conn);
      return false;
    }
  }
  return true;
}

// all_ holds the connections to close at the end, idle_ those free for use. The public operations
// take a connection through a Lease and so may run on several threads at once; open must have
// succeeded before.
class PgScoreStore final : public ScoreStore {
 public:
  ~PgScoreStore() override {
    for (PGconn* conn : all_) PQfinish(conn);
  }

  // Builds the pool one connection at a time. After a failure the store is not usable, but its
  // destructor still closes what was opened.
  bool open(const std::string& conninfo, int connections, std::string& error) {
    for (int i = 0; i < connections; ++i) {
      PGconn* conn = PQconnectdb(conninfo.c_str());
      if (!conn) {
        error = "cannot connect to PostgreSQL: out of memory";
        return false;
      }
      // Kept before the status is checked: a failed attempt also returns an object that must go
      // through PQfinish.
      all_.push_back(conn);
      if (PQstatus(conn) != CONNECTION_OK) {
        error = std::string("cannot connect to PostgreSQL: ") + PQerrorMessage(conn);
        return false;
      }
      PQsetNoticeProcessor(conn, ignoreNotice, nullptr);
      if (PQsetClientEncoding(conn, "UTF8") != 0) {
        error = std::string("PostgreSQL: ") + PQerrorMessage(conn);
        return false;
      }
      if (i == 0) {
        // Must come before prepareAll, because PostgreSQL checks that the tables exist when it
        // prepares. PQexec stops at the first error and returns the last result, so one check
        // covers the whole script.
        Result r(PQexec(conn, kSchema));
        if (!r.is(PGRES_COMMAND_OK)) {
          error = std::string("PostgreSQL: cannot create the tables: ") + PQerrorMessage(conn);
          return false;
        }
      }
      if (!prepareAll(conn, error)) {
        error = "PostgreSQL: " + error;
        return false;
      }
      // Joins the idle list only now, with its encoding set and its statements prepared.
      idle_.push_back(conn);
    }
    return true;
  }

  PostResult addScore(const ScoreEntry& entry) override {
    std::string os = std::to_string(entry.os);
    std::string level = std::to_string(entry.level);
    std::string score = std::to_string(entry.score);
    const char* values[] = {entry.deviceId.c_str(), os.c_str(), entry.name.c_str(), level.c_str(),
                            score.c_str()};
    // Lengths matter for binary parameters alone; the numbers go as text ending in NUL, and their
    // 0 is ignored.
    int lengths[] = {static_cast<int>(entry.deviceId.size()), 0,
                     static_cast<int>(entry.name.size()), 0, 0};
    // The texts go in binary form: their bytes exactly as posted (the
    // database still checks them against its encoding).
    int formats[] = {1, 0, 1, 0, 0};
    Lease lease(*this);
    Result r(PQexecPrepared(lease.conn, kInsertScore.name, 5, values, lengths, formats, 0));
    if (!finish(lease.conn, r.is(PGRES_COMMAND_OK))) return PostResult::kFailed;
    // One row affected means the score went in; none means the device already had one at least as
    // good.
    return std::string_view(PQcmdTuples(r.get())) == "1" ? PostResult::kStored
                                                         : PostResult::kNotBetter;
  }

  bool topScores(int limit, std::vector<TableRow>& rows) override {
    // Reads are safe to repeat, so one lost connection does not fail them.
    return readTop(limit, rows) || readTop(limit, rows);
  }

  // The whole claim runs on one leased connection, because both the transaction and the lock on
  // the code belong to that session.
  ClaimResult claimGift(const GiftClaim& claim) override {
    Lease lease(*this);
    Result begin(PQexec(lease.conn, "BEGIN"));
    if (!finish(lease.conn, begin.is(PGRES_COMMAND_OK))) return ClaimResult::kFailed;
    ClaimResult result = claimInTransaction(lease.conn, claim);
    // Either command ends the transaction and with it releases the lock on the code. A grant
    // counts once COMMIT has succeeded, not before.
    Result end(PQexec(lease.conn, result == ClaimResult::kGranted ? "COMMIT" : "ROLLBACK"));
    // This also catches a connection lost inside claimInTransaction, which does not call finish
    // itself: the ROLLBACK then fails, and the connection is reset here.
    if (!finish(lease.conn, end.is(PGRES_COMMAND_OK))) return ClaimResult::kFailed;
    return result;
  }

  int64_t scoreCount() override {
    int64_t count = readCount();
    // -1 stands for a failed read; it is tried once more, and a second -1 goes to the caller.
    return count >= 0 ? count : readCount();
  }

 private:
  bool readTop(int limit, std::vector<TableRow>& rows) {
    // Cleared on each try, so rows are not doubled and a failure leaves the list empty.
    rows.clear();
    std::string limitText = std::to_string(limit);
    const char* values[] = {limitText.c_str()};
    Lease lease(*this);
    Result r(PQexecPrepared(lease.conn, kSelectTop.name, 1, values, nullptr, nullptr, 0));
    if (!finish(lease.conn, r.is(PGRES_TUPLES_OK))) return false;
    int count = PQntuples(r.get());
    rows.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      TableRow row;
      row.name.assign(PQgetvalue(r.get(), i, 0), static_cast<size_t>(PQgetlength(r.get(), i, 0)));
      row.level = toInt(PQgetvalue(r.get(), i, 1));
      row.score = toInt(PQgetvalue(r.get(), i, 2));
      rows.push_back(std::move(row));
    }
    return true;
  }

  // Runs a prepared statement of text parameters; its rows, or null.
  static PGresult* run(PGconn* conn, const Statement& st, std::initializer_list<std::string> args) {
    std::vector<const char*> values;
    std::vector<int> lengths;
    // Format 1 is binary, which for text means the plain bytes with their length. An integer
    // parameter would need another encoding, so this helper suits statements whose parameters are
    // all text.
    std::vector<int> formats(args.size(), 1);
    for (const std::string& arg : args) {
      // The pointers refer to strings in `args`, which live until the caller's full expression
      // ends, after the call below has returned.
      values.push_back(arg.c_str());
      lengths.push_back(static_cast<int>(arg.size()));
    }
    return PQexecPrepared(conn, st.name, st.params, values.data(), lengths.data(),
                          formats.data(), 0);
  }

  static int64_t countFrom(const Result& r) {
    // COUNT(*) yields exactly one row, so anything else is a failure, reported as -1.
    if (!r.is(PGRES_TUPLES_OK) || PQntuples(r.get()) != 1) return -1;
    int64_t value = -1;
    std::string_view text(PQgetvalue(r.get(), 0, 0));
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
  }

  static ClaimResult claimInTransaction(PGconn* conn, const GiftClaim& claim) {
    // The lock comes first: another claim on the same code waits here until this transaction ends,
    // and under PostgreSQL's default isolation its later queries then see the new row. Codes whose
    // hashes collide merely wait for each other. The call is a SELECT, so success is
    // PGRES_TUPLES_OK.
    if (!Result(run(conn, kLockCode, {claim.code})).is(PGRES_TUPLES_OK)) return ClaimResult::kFailed;
    Result used(run(conn, kClaimedBy, {claim.code, claim.deviceId}));
    if (!used.is(PGRES_TUPLES_OK)) return ClaimResult::kFailed;
    // Checked before the caps, so a device that has claimed the code hears that even when a cap is
    // reached.
    if (PQntuples(used.get()) > 0) return ClaimResult::kAlreadyUsed;
    // A cap of 0 or less means no limit. With a cap of 100, a count of 99 lets the hundredth claim
    // in and a count of 100 refuses.
    if (claim.totalCap > 0) {
      int64_t count = countFrom(Result(run(conn, kClaimCount, {claim.code})));
      if (count < 0) return ClaimResult::kFailed;
      if (count >= claim.totalCap) return ClaimResult::kCapReached;
    }
    if (claim.addressCap > 0) {
      int64_t count = countFrom(Result(run(conn, kClaimCountFrom, {claim.code, claim.address})));
      if (count < 0) return ClaimResult::kFailed;
      if (count >= claim.addressCap) return ClaimResult::kAddressCapReached;
    }
    Result inserted(run(conn, kInsertClaim, {claim.code, claim.deviceId, claim.address}));
    return inserted.is(PGRES_COMMAND_OK) ? ClaimResult::kGranted : ClaimResult::kFailed;
  }

  int64_t readCount() {
    Lease lease(*this);
    Result r(PQexecPrepared(lease.conn, kCountScores.name, 0, nullptr, nullptr, nullptr, 0));
    // finish is called first in the test, so that a lost connection is restored before scoreCount
    // tries again.
    if (!finish(lease.conn, r.is(PGRES_TUPLES_OK)) || PQntuples(r.get()) != 1) return -1;
    int64_t value = -1;
    std::string_view text(PQgetvalue(r.get(), 0, 0));
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
  }

  // One connection taken from the pool for one statement.
  struct Lease {
    // Waits until a connection is free, and the destructor returns it on every way out. A thread
    // must not take a second lease while it holds one: with a pool of one it would wait for
    // itself.
    explicit Lease(PgScoreStore& store) : store(store), conn(store.acquire()) {}
    ~Lease() { store.release(conn); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    PgScoreStore& store;
    PGconn* conn;
  };

  PGconn* acquire() {
    std::unique_lock<std::mutex> lock(mutex_);
    // There is no time limit. The condition is tested again after waking, as another thread may
    // have taken the connection first.
    available_.wait(lock, [this] { return !idle_.empty(); });
    PGconn* conn = idle_.back();
    idle_.pop_back();
    return conn;
  }

  void release(PGconn* conn) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      idle_.push_back(conn);
    }
    // Notified after unlocking, so the woken thread does not run straight into a held mutex.
    available_.notify_one();
  }

  // A lost connection (the database restarted) is re-established for the
  // next statement; a write that failed is not repeated, in case it did
  // commit before the connection went.
  static bool finish(PGconn* conn, bool ok) {
    // An ordinary SQL error leaves the connection usable, so it is not reset.
    if (!ok && PQstatus(conn) == CONNECTION_BAD) {
      // The reset opens a new session, which knows neither the encoding nor the statements, so
      // both are set again. If it fails, the connection still returns to the pool, and the next
      // failed statement on it tries again.
      PQreset(conn);
      std::string ignored;
      if (PQstatus(conn) == CONNECTION_OK) {
        PQsetClientEncoding(conn, "UTF8");
        prepareAll(conn, ignored);
      }
    }
    return ok;
  }

  // Guards idle_. all_ needs no lock: it is filled in open, before the store is handed out, and
  // read in the destructor.
  std::mutex mutex_;
  std::condition_variable available_;
  std::vector<PGconn*> all_;
  std::vector<PGconn*> idle_;
};

}  // namespace

std::unique_ptr<ScoreStore> openPostgresStore(const std::string& conninfo, int connections,
                                              std::string& error) {
  auto store = std::make_unique<PgScoreStore>();
  // At least one connection, since acquire would wait forever on an empty pool.
  if (!store->open(conninfo, connections < 1 ? 1 : connections, error)) return nullptr;
  return store;
}

}  // namespace kserver
