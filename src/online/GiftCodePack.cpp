#include "online/GiftCodePack.h"

#include "core/Counter.h"
#include "core/Utility.h"
#include "device/UtilityOs.h"
#include "online/GameServer.h"
#include "online/JsonReply.h"

using quorvane::Utility;

GiftCodePack* GiftCodePack::create(const std::string& code) {
  auto* pack = engine::makeRef<GiftCodePack>();
  pack->code_ = code;
  return pack;
}

std::string GiftCodePack::toUrl() {
  return formatUrl("/GetGift?gameCode=%s&deviceId=%s&osId=%d&giftCode=%s", GameServer::kGameCode,
                   os::UtilityOs::deviceUniqueId().c_str(),
                   os::UtilityOs::osId(), Utility::urlEncode(code_).c_str());
}

namespace {

// A gift's amount: decimal digits only, 1 .. the counters' ceiling; -1 for
// anything else (a sign, a blank, letters, more than the ceiling).
int giftAmount(const std::string& text) {
  if (text.empty() || text.size() > 9) return -1;
  int amount = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    amount = amount * 10 + (c - '0');
  }
  return amount >= 1 && amount <= quorvane::counter::kCeiling ? amount : -1;
}

}  // namespace

void GiftCodePack::parseString(const std::string& text) {
  coins_ = 0;
  if (text.empty()) return;
  rapidjson::Document doc;
  if (!JsonReply::parse(text, doc) || !doc.IsObject() || !doc.HasMember("code")) return;
  key_ = JsonReply::text(doc, "key");
  const std::vector<std::string> parts = Utility::split(JsonReply::text(doc, "code"), '=');
  if (parts.size() == 2 && Utility::toUpper(parts[0]) == "COINS") {
    // A coin gift whose amount cannot be trusted grants nothing and is
    // answered as a code that did not work.
    const int amount = giftAmount(parts[1]);
    if (amount < 0) return;
    coins_ = amount;
  }
  valid_ = true;
}
