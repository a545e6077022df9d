#include "online/GiftCodePack.h"

#include "core/Utility.h"
#include "core/UtilityOs.h"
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

void GiftCodePack::parseString(const std::string& text) {
  coins_ = 0;
  if (text.empty()) return;
  rapidjson::Document doc;
  if (!JsonReply::parse(text, doc) || !doc.IsObject() || !doc.HasMember("code")) return;
  key_ = JsonReply::text(doc, "key");
  const std::vector<std::string> parts = Utility::split(JsonReply::text(doc, "code"), '=');
  if (parts.size() == 2 && Utility::toUpper(parts[0]) == "COINS") coins_ = Utility::toInt(parts[1]);
  valid_ = true;
}
