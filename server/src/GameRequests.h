#pragma once
// What the server answers to each of the game's requests, apart from HTTP:
// the query parameters in, a status and a body out. The reply formats are
// the ones the game's client reads; refusals use the forms it understands
// (a post answered with anything but "1", a gift reply without "code").
#include <map>
#include <string>

#include "ConfigDocuments.h"
#include "GiftTable.h"
#include "ScoreStore.h"

namespace kserver {

using Params = std::multimap<std::string, std::string>;

struct Reply {
  static constexpr int kOk = 200;
  static constexpr int kBadRequest = 400;
  static constexpr int kNotFound = 404;
  static constexpr int kUnavailable = 503;

  int status = kOk;
  std::string contentType;
  std::string body;
};

class GameRequests {
 public:
  static constexpr const char* kGameCode = "KESTRUNE";
  static constexpr int kTableRows = 100;
  static constexpr size_t kMaxNameBytes = 128;
  static constexpr size_t kMaxDeviceIdBytes = 128;
  static constexpr size_t kMaxOsBytes = 16;
  static constexpr int kMaxLevel = 999;
  static constexpr int kMaxOsId = 999;

  GameRequests(ScoreStore& store, const GiftTable& gifts, const ConfigDocuments& documents)
      : store_(store), gifts_(gifts), documents_(documents) {}

  Reply highScores(const Params& params) const;
  Reply addHighScore(const Params& params) const;
  Reply getGift(const Params& params) const;
  Reply gameConfig(const Params& params, const std::string& peerAddress) const;
  // `os` is the path segment of /game/KESTRUNE/<os>/.
  Reply adsConfig(const std::string& os) const;

  // Strict checks shared with the tests.
  static bool isValidUtf8(const std::string& text);
  static bool parseInt(const std::string& text, int& value);

 private:
  ScoreStore& store_;
  const GiftTable& gifts_;
  const ConfigDocuments& documents_;
};

}  // namespace kserver
