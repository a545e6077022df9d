#include "GameRequests.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <charconv>
#include <vector>

namespace kserver {
namespace {

constexpr const char* kJson = "application/json; charset=utf-8";
constexpr const char* kText = "text/plain; charset=utf-8";
constexpr const char* kPostStored = "1";
constexpr const char* kPostRefused = "0";

// Exactly one value under `key`: a repeated parameter is as malformed as a
// missing one, since either reading of it could be wrong.
bool single(const Params& params, const char* key, std::string& value) {
  auto range = params.equal_range(key);
  if (range.first == range.second || std::next(range.first) != range.second) return false;
  value = range.first->second;
  return true;
}

bool hasControl(const std::string& text) {
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) return true;
  }
  return false;
}

// Device ids, names: valid UTF-8, no control characters, bounded.
bool isCleanText(const std::string& text, size_t maxBytes) {
  return text.size() <= maxBytes && GameRequests::isValidUtf8(text) && !hasControl(text);
}

// A platform name such as "android": letters, digits, '-' and '_'.
bool isOsName(const std::string& text) {
  if (text.empty() || text.size() > GameRequests::kMaxOsBytes) return false;
  for (char c : text) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '-' || c == '_';
    if (!plain) return false;
  }
  return true;
}

// Phone keyboards like to add a blank after a word.
std::string trimBlanks(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return "";
  size_t end = text.find_last_not_of(" \t");
  return text.substr(begin, end - begin + 1);
}

bool isOurGame(const Params& params) {
  std::string code;
  return single(params, "gameCode", code) && code == GameRequests::kGameCode;
}

std::string jsonError(const char* reason) {
  rapidjson::StringBuffer out;
  rapidjson::Writer<rapidjson::StringBuffer> writer(out);
  writer.StartObject();
  writer.Key("error");
  writer.String(reason);
  writer.EndObject();
  return out.GetString();
}

Reply reply(int status, const char* type, std::string body) {
  Reply out;
  out.status = status;
  out.contentType = type;
  out.body = std::move(body);
  return out;
}
Reply json(int status, std::string body) { return reply(status, kJson, std::move(body)); }
Reply text(int status, const char* body) { return reply(status, kText, body); }

void writeString(rapidjson::Writer<rapidjson::StringBuffer>& writer, const std::string& text) {
  writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
}

}  // namespace

bool GameRequests::isValidUtf8(const std::string& text) {
  size_t i = 0, n = text.size();
  while (i < n) {
    auto b = static_cast<unsigned char>(text[i]);
    size_t extra;
    uint32_t cp;
    if (b < 0x80) {
      ++i;
      continue;
    } else if (b >= 0xc2 && b <= 0xdf) {
      extra = 1;
      cp = b & 0x1f;
    } else if (b >= 0xe0 && b <= 0xef) {
      extra = 2;
      cp = b & 0x0f;
    } else if (b >= 0xf0 && b <= 0xf4) {
      extra = 3;
      cp = b & 0x07;
    } else {
      return false;
    }
    if (n - i <= extra) return false;
    for (size_t k = 1; k <= extra; ++k) {
      auto c = static_cast<unsigned char>(text[i + k]);
      if ((c & 0xc0) != 0x80) return false;
      cp = (cp << 6) | (c & 0x3f);
    }
    bool overlong = (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000);
    bool surrogate = cp >= 0xd800 && cp <= 0xdfff;
    if (overlong || surrogate || cp > 0x10ffff) return false;
    i += extra + 1;
  }
  return true;
}

bool GameRequests::parseInt(const std::string& text, int& value) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  if (begin == end) return false;
  auto [ptr, ec] = std::from_chars(begin, end, value);
  return ec == std::errc() && ptr == end;
}

std::shared_ptr<const std::string> GameRequests::readTable() {
  std::vector<TableRow> rows;
  if (!store_.topScores(kTableRows, rows)) return nullptr;
  rapidjson::StringBuffer out;
  rapidjson::Writer<rapidjson::StringBuffer> writer(out);
  writer.StartArray();
  for (const TableRow& row : rows) {
    // Only checked text is ever stored; a row another tool wrote badly is
    // left out rather than sent as broken JSON.
    if (!isValidUtf8(row.name)) continue;
    writer.StartObject();
    writer.Key("Name");
    writeString(writer, row.name);
    writer.Key("Level");
    writer.Int(row.level);
    writer.Key("HighScore");
    writer.Int(row.score);
    writer.EndObject();
  }
  writer.EndArray();
  return std::make_shared<const std::string>(out.GetString(), out.GetSize());
}

// The kept table is current until a post is stored (or, with other server
// processes on the store, until it is older than the refresh time). A read
// that finds it out of date rebuilds it, one reader at a time: the others
// wait and take the fresh copy, so a player who posted sees the post. Posts
// only mark it, so a burst of posts costs one rebuild, not one each.
std::shared_ptr<const std::string> GameRequests::currentTable() {
  auto current = [this](Clock::time_point now) {
    if (!table_ || tableVersion_ != version_ || trust_.tableRefreshMs == 0) return false;
    return trust_.tableRefreshMs < 0 ||
           now - tableRead_ < std::chrono::milliseconds(trust_.tableRefreshMs);
  };
  {
    std::lock_guard<std::mutex> lock(tableMutex_);
    if (current(Clock::now())) return table_;
  }
  std::lock_guard<std::mutex> refresh(refreshMutex_);
  uint64_t version;
  {
    std::lock_guard<std::mutex> lock(tableMutex_);
    if (current(Clock::now())) return table_;
    version = version_;
  }
  Clock::time_point started = Clock::now();
  std::shared_ptr<const std::string> table = readTable();
  std::lock_guard<std::mutex> lock(tableMutex_);
  if (table) {
    // A post stored during the read may be missing: the version says so.
    table_ = table;
    tableVersion_ = version;
    tableRead_ = started;
  }
  return table;
}

void GameRequests::tableChanged() {
  std::lock_guard<std::mutex> lock(tableMutex_);
  ++version_;
}

Reply GameRequests::highScores(const Params& params) {
  metrics_.count(Route::kScores);
  if (!isOurGame(params)) {
    metrics_.count(Refusal::kMalformed);
    return json(Reply::kNotFound, jsonError("unknown game"));
  }
  std::shared_ptr<const std::string> table = currentTable();
  if (!table) {
    metrics_.count(Refusal::kStorage);
    return json(Reply::kUnavailable, jsonError("storage unavailable"));
  }
  Reply out = reply(Reply::kOk, kJson, "");
  out.shared = std::move(table);
  return out;
}

Reply GameRequests::addHighScore(const Params& params, const std::string& peer) {
  metrics_.count(Route::kPost);
  auto refuse = [this](Refusal why, int status) {
    metrics_.count(why);
    return text(status, kPostRefused);
  };
  if (!isOurGame(params)) return refuse(Refusal::kMalformed, Reply::kNotFound);
  ScoreEntry entry;
  std::string os, level, score;
  bool complete = single(params, "deviceId", entry.deviceId) && single(params, "os", os) &&
                  single(params, "name", entry.name) && single(params, "level", level) &&
                  single(params, "score", score);
  bool valid = complete && isCleanText(entry.deviceId, kMaxDeviceIdBytes) &&
               isCleanText(entry.name, kMaxNameBytes) && parseInt(os, entry.os) &&
               entry.os >= 0 && entry.os <= kMaxOsId && parseInt(level, entry.level) &&
               parseInt(score, entry.score);
  if (!valid) return refuse(Refusal::kMalformed, Reply::kBadRequest);
  if (entry.level < 1 || entry.level > trust_.maxLevel) {
    return refuse(Refusal::kLevel, Reply::kBadRequest);
  }
  if (entry.score < 0 || entry.score > trust_.maxScore) {
    return refuse(Refusal::kScore, Reply::kBadRequest);
  }
  // An empty device id is taken: the device bridge answers "" when it
  // cannot tell, and the score is still the player's. Such posts share
  // their address's limit and best.
  std::string deviceKey = entry.deviceId.empty() ? "@" + peer : entry.deviceId;
  // The device first: its refused posts do not use up its address's share.
  if (!postsByDevice_.allow(deviceKey)) return refuse(Refusal::kRateDevice, Reply::kTooMany);
  if (!postsByAddress_.allow(peer)) return refuse(Refusal::kRateAddress, Reply::kTooMany);
  entry.deviceId = deviceKey;
  switch (store_.addScore(entry)) {
    case PostResult::kStored:
      metrics_.countStoredPost();
      tableChanged();
      break;
    case PostResult::kNotBetter:
      // The device's better score stands: the post is taken and changes
      // nothing, as a repeated post of the same score should.
      metrics_.countUnchangedPost();
      break;
    case PostResult::kFailed:
      return refuse(Refusal::kStorage, Reply::kUnavailable);
  }
  return text(Reply::kOk, kPostStored);
}

Reply GameRequests::getGift(const Params& params, const std::string& peer) {
  metrics_.count(Route::kGift);
  auto refuse = [this](Refusal why, int status, const char* reason) {
    metrics_.count(why);
    return json(status, jsonError(reason));
  };
  if (!isOurGame(params)) return refuse(Refusal::kMalformed, Reply::kNotFound, "unknown game");
  std::string deviceId, osId, code;
  int osNumber = 0;
  // Without a device id "once per device" cannot be kept, so no gift.
  bool valid = single(params, "deviceId", deviceId) && single(params, "osId", osId) &&
               single(params, "giftCode", code) && !deviceId.empty() &&
               isCleanText(deviceId, kMaxDeviceIdBytes) && parseInt(osId, osNumber) &&
               osNumber >= 0 && osNumber <= kMaxOsId;
  if (!valid) return refuse(Refusal::kMalformed, Reply::kBadRequest, "malformed request");
  // Before the code is looked at, so guessing codes is as slow as using one.
  if (!giftsByDevice_.allow(deviceId)) {
    return refuse(Refusal::kRateDevice, Reply::kTooMany, "too many tries");
  }
  if (!giftsByAddress_.allow(peer)) {
    return refuse(Refusal::kRateAddress, Reply::kTooMany, "too many tries");
  }
  code = trimBlanks(code);
  const Gift* gift = code.size() <= GiftTable::kMaxCodeBytes ? gifts_.find(code) : nullptr;
  if (!gift) return refuse(Refusal::kGiftUnknown, Reply::kOk, "unknown code");
  GiftClaim claim{GiftTable::canonical(gift->code), deviceId, peer,
                  gift->cap > 0 ? gift->cap : trust_.giftCap, trust_.giftAddressCap};
  switch (store_.claimGift(claim)) {
    case ClaimResult::kGranted:
      break;
    case ClaimResult::kAlreadyUsed:
      return refuse(Refusal::kGiftUsed, Reply::kOk, "already redeemed");
    case ClaimResult::kCapReached:
      return refuse(Refusal::kGiftCap, Reply::kOk, "no longer available");
    case ClaimResult::kAddressCapReached:
      return refuse(Refusal::kGiftAddressCap, Reply::kOk, "already redeemed");
    case ClaimResult::kFailed:
      return refuse(Refusal::kStorage, Reply::kUnavailable, "storage unavailable");
  }
  metrics_.countGrantedGift();
  rapidjson::StringBuffer out;
  rapidjson::Writer<rapidjson::StringBuffer> writer(out);
  writer.StartObject();
  writer.Key("code");
  writeString(writer, gift->reward);
  writer.Key("key");
  writeString(writer, gift->key);
  writer.EndObject();
  return json(Reply::kOk, std::string(out.GetString(), out.GetSize()));
}

Reply GameRequests::gameConfig(const Params& params, const std::string& peerAddress) const {
  metrics_.count(Route::kGameConfig);
  if (!isOurGame(params)) return json(Reply::kNotFound, jsonError("unknown game"));
  std::string os;
  if (!single(params, "os", os) || !isOsName(os)) {
    return json(Reply::kBadRequest, jsonError("malformed request"));
  }
  return json(Reply::kOk, documents_.gameConfigFor(peerAddress));
}

Reply GameRequests::adsConfig(const std::string& os) const {
  metrics_.count(Route::kAdsConfig);
  if (!isOsName(os)) return json(Reply::kNotFound, jsonError("unknown platform"));
  return json(Reply::kOk, documents_.adsConfig());
}

}  // namespace kserver
