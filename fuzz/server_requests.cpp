// The game server's request handling, as its HTTP layer calls it once a
// query string is decoded: the parameters in, a status and a body out. The
// scores live in memory here; the stores themselves have their own tests.
// Input: a first byte choosing the request, then "key=value&key=value...".
#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "GameRequests.h"

namespace {

// Turns one input into one call on the server's request handler, with a store that keeps scores
// and gift claims in memory. The first byte modulo 5 picks the request, and the bytes after it are
// split into parameters. Store, gift table and config documents are built on the first run and
// reused, so scores and claims carry over from one input to the next until the store is cleared.
class MemoryStore : public kserver::ScoreStore {
 public:
  kserver::PostResult addScore(const kserver::ScoreEntry& entry) override {
    if (rows_.size() < 1000) rows_.push_back({entry.name, entry.level, entry.score});
    return kserver::PostResult::kStored;
  }
  bool topScores(int limit, std::vector<kserver::TableRow>& rows) override {
    // A negative limit counts as 0 and a large one is cut to the rows held: with 3 rows, a limit
    // of 10 copies 3.
    rows.assign(rows_.begin(), rows_.begin() + std::min<size_t>(rows_.size(), limit < 0 ? 0 : limit));
    return true;
  }
  kserver::ClaimResult claimGift(const kserver::GiftClaim& claim) override {
    // insert reports whether the pair of code and device is new, which tells a first claim from a
    // repeat.
    return claims_.insert(claim.code + '\n' + claim.deviceId).second ? kserver::ClaimResult::kGranted
                                                                     : kserver::ClaimResult::kAlreadyUsed;
  }
  int64_t scoreCount() override { return static_cast<int64_t>(rows_.size()); }
  void clear() {
    rows_.clear();
    claims_.clear();
  }

 private:
  std::vector<kserver::TableRow> rows_;
  std::set<std::string> claims_;
};

kserver::Params paramsOf(const std::string& query) {
  kserver::Params params;
  size_t start = 0;
  // With <=, an '&' at the end still gives a last, empty pair: "a=1&" yields a and then an empty
  // key.
  while (start <= query.size()) {
    size_t end = query.find('&', start);
    if (end == std::string::npos) end = query.size();
    const std::string pair = query.substr(start, end - start);
    const size_t eq = pair.find('=');
    // Only the first '=' splits, so "a=b=c" gives a the value "b=c"; without one, the whole pair
    // is the key.
    params.emplace(pair.substr(0, eq), eq == std::string::npos ? "" : pair.substr(eq + 1));
    start = end + 1;
  }
  return params;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static MemoryStore* store = new MemoryStore();
  static const kserver::GiftTable* gifts = [] {
    auto* table = new kserver::GiftTable();
    std::string error;
    table->loadText("WELCOME COINS=500 gift-welcome\nFOXTROT COINS=250 gift-foxtrot\n", error);
    return table;
  }();
  static const kserver::ConfigDocuments* documents = [] {
    auto* docs = new kserver::ConfigDocuments();
    std::string error;
    docs->loadTexts("{\"useragent\": \"\"}", "{\"videoRewardCoins\": 100}", error);
    return docs;
  }();
  // With no byte to choose by, size - 1 below would wrap around.
  if (size == 0) return 0;
  kserver::GameRequests requests(*store, *gifts, *documents);
  const std::string query(reinterpret_cast<const char*>(data) + 1, size - 1);
  const kserver::Params params = paramsOf(query);
  switch (data[0] % 5) {
    case 0: requests.highScores(params); break;
    case 1: requests.addHighScore(params); break;
    case 2: requests.getGift(params); break;
    case 3: requests.gameConfig(params, query); break;
    default: requests.adsConfig(query); break;
  }
  // addScore drops rows from 1,000 on, so a full store is emptied to let later posts add rows
  // again.
  if (store->scoreCount() >= 1000) store->clear();
  return 0;
}
