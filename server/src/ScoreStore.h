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

// A post is stored only when it beats the device's best so far.
enum class PostResult { kStored, kNotBetter, kFailed };

struct GiftClaim {
  std::string code;  // canonical form
  std::string deviceId;
  std::string address;  // the client's
  int totalCap = 0;    // redemptions of the code in all; 0: no cap
  int addressCap = 0;  // redemptions of the code from one address; 0: no cap
};

enum class ClaimResult { kGranted, kAlreadyUsed, kCapReached, kAddressCapReached, kFailed };

class ScoreStore {
 public:
  virtual ~ScoreStore() = default;

  // Adds a row when `entry` beats every earlier row of its device; nothing
  // half-written remains when it fails.
  virtual PostResult addScore(const ScoreEntry& entry) = 0;
  // Best scores first (ties: the earlier post first), at most `limit` rows.
  // False when the table could not be read.
  virtual bool topScores(int limit, std::vector<TableRow>& rows) = 0;
  // Records that the device redeemed the code, atomically with the checks:
  // once per device, and within both caps even when claims race (across
  // server processes too).
  virtual ClaimResult claimGift(const GiftClaim& claim) = 0;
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
