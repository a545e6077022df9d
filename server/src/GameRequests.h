#pragma once
// What the server answers to each of the game's requests, apart from HTTP:
// the query parameters in, a status and a body out. The reply formats are
// the ones the game's client reads; refusals use the forms it understands
// (a post answered with anything but "1", a gift reply without "code").
// Nothing a client sends is trusted: levels and scores are bounded by what
// the game can reach, and posts and gift tries are rate-limited.
#include <chrono>
#include <climits>
#include <memory>
#include <mutex>
#include <string>

#include "ConfigDocuments.h"
#include "GiftTable.h"
#include "Metrics.h"
#include "RateLimiter.h"
#include "Reply.h"
#include "ScoreStore.h"

namespace kserver {

struct TrustSettings {
  // The game has 28 levels.
  static constexpr int kGameLevels = 28;
  // The game holds every count, coins and scores included, at 999,999,999
  // (its counter ceiling), so no honest score is higher.
  static constexpr int kGameCoinCeiling = 999'999'999;

  int maxLevel = kGameLevels;
  int maxScore = kGameCoinCeiling;
  // Per minute; 0: no limit.
  int postsPerDevice = 30;
  int postsPerAddress = 600;
  int giftTriesPerDevice = 10;
  int giftTriesPerAddress = 60;
  // Redemptions of one code in all (a code's own cap= wins) and from one
  // address; 0: no cap.
  int giftCap = 10000;
  int giftAddressCap = 5;
  // How long a served table may be older than the store, for other server
  // processes posting to the same database; -1: only this process posts,
  // so the table is replaced on its posts alone; 0: read on every request.
  int tableRefreshMs = -1;
};

class GameRequests {
 public:
  static constexpr const char* kGameCode = "KESTRUNE";
  static constexpr int kTableRows = 100;
  static constexpr size_t kMaxNameBytes = 128;
  static constexpr size_t kMaxDeviceIdBytes = 128;
  static constexpr size_t kMaxOsBytes = 16;
  static constexpr int kMaxOsId = 999;

  GameRequests(ScoreStore& store, const GiftTable& gifts, const ConfigDocuments& documents,
               TrustSettings trust = {})
      : store_(store),
        gifts_(gifts),
        documents_(documents),
        trust_(trust),
        postsByDevice_(trust.postsPerDevice),
        postsByAddress_(trust.postsPerAddress),
        giftsByDevice_(trust.giftTriesPerDevice),
        giftsByAddress_(trust.giftTriesPerAddress) {}

  Reply highScores(const Params& params);
  // `peer` is the client's address (rate limits, gift caps).
  Reply addHighScore(const Params& params, const std::string& peer = "");
  Reply getGift(const Params& params, const std::string& peer = "");
  Reply gameConfig(const Params& params, const std::string& peerAddress) const;
  // `os` is the path segment of /game/KESTRUNE/<os>/.
  Reply adsConfig(const std::string& os) const;

  Metrics& metrics() const { return metrics_; }

  // Strict checks shared with the tests.
  static bool isValidUtf8(const std::string& text);
  static bool parseInt(const std::string& text, int& value);

 private:
  using Clock = std::chrono::steady_clock;
  // The serialised table; null when the store could not be read.
  std::shared_ptr<const std::string> currentTable();
  std::shared_ptr<const std::string> readTable();
  void tableChanged();

  ScoreStore& store_;
  const GiftTable& gifts_;
  const ConfigDocuments& documents_;
  TrustSettings trust_;
  mutable Metrics metrics_;  // counting is not a change of state
  RateLimiter postsByDevice_;
  RateLimiter postsByAddress_;
  RateLimiter giftsByDevice_;
  RateLimiter giftsByAddress_;

  std::mutex tableMutex_;    // guards the four below
  std::mutex refreshMutex_;  // one reader of the store at a time
  std::shared_ptr<const std::string> table_;
  Clock::time_point tableRead_;
  uint64_t tableVersion_ = 0;  // of the store when table_ was read
  uint64_t version_ = 0;       // bumped by each stored post
};

}  // namespace kserver
