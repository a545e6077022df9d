#pragma once
// Where the server keeps what must outlive it: posted high scores and which
// device has already redeemed which gift code. One small interface, so the
// same request handling runs on one SQLite file or on a PostgreSQL database
// shared by several server processes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kserver {

struct ScoreEntry {
  std::string deviceId;
  int os = 0;
  std::string name;
  int level = 0;
  int score = 0;
};

struct TableRow {
  std::string name;
  int level = 0;
  int score = 0;
};

enum class ClaimResult { kGranted, kAlreadyUsed, kFailed };

class ScoreStore {
 public:
  virtual ~ScoreStore() = default;

  // False when the row could not be written; nothing half-written remains.
  virtual bool addScore(const ScoreEntry& entry) = 0;
  // Best scores first (ties: the earlier post first), at most `limit` rows.
  // False when the table could not be read.
  virtual bool topScores(int limit, std::vector<TableRow>& rows) = 0;
  // Records that `deviceId` redeemed `code`, atomically: of two concurrent
  // claims of the same pair exactly one is granted.
  virtual ClaimResult claimGift(const std::string& code, const std::string& deviceId) = 0;
  // Rows in the score table (tests, the benchmark's checks).
  virtual int64_t scoreCount() = 0;
};

// Opens (and on first use creates) the SQLite file at `path`; null with
// `error` filled when that fails.
std::unique_ptr<ScoreStore> openSqliteStore(const std::string& path, std::string& error);
// Connects with a libpq connection string, keeping up to `connections`
// connections for concurrent requests; null with `error` filled when the
// database cannot be reached or prepared. The error never repeats the
// connection string, which may hold a password.
std::unique_ptr<ScoreStore> openPostgresStore(const std::string& conninfo, int connections,
                                              std::string& error);

}  // namespace kserver
