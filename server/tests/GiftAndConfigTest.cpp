// Gift codes and the two configuration documents, on both stores.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "ServerTestSupport.h"

namespace kserver::testing {
namespace {

class GiftCodes : public BackendTest {
 protected:
  // Only the code is URL-encoded. The device goes into the query as given, so pass ids that need
  // no escaping.
  HttpReply redeem(const std::string& device, const std::string& code) {
    return get("/mobile/GetGift?gameCode=KESTRUNE&deviceId=" + device +
               "&osId=4&giftCode=" + urlEncode(code));
  }
};

// What the game reads from a gift reply: an object with "code" is accepted.
bool accepted(const HttpReply& reply, std::string* code = nullptr, std::string* key = nullptr) {
  rapidjson::Document doc;
  doc.Parse(reply.body.c_str());
  // Status alone can't decide, since a refused code is also answered with 200. The object check
  // must come before HasMember, which rapidjson allows only on objects.
  if (reply.status != 200 || doc.HasParseError() || !doc.IsObject() || !doc.HasMember("code")) {
    return false;
  }
  if (code) *code = doc["code"].GetString();
  // Both outputs are left untouched on refusal, so callers assert acceptance before they read
  // them.
  if (key) *key = doc["key"].GetString();
  return true;
}

TEST_P(GiftCodes, CodeGrantsItsRewardOncePerDevice) {
  std::string code, key;
  ASSERT_TRUE(accepted(redeem("dev-a", "WELCOME"), &code, &key));
  EXPECT_EQ(code, "COINS=500");
  EXPECT_EQ(key, "key-welcome");

  HttpReply again = redeem("dev-a", "WELCOME");
  EXPECT_EQ(again.status, 200);
  EXPECT_FALSE(accepted(again)) << again.body;
  // A grant is spent per device: dev-a has used the code up, yet dev-b still gets it.
  EXPECT_TRUE(accepted(redeem("dev-b", "WELCOME")));
}

TEST_P(GiftCodes, CaseAndOuterBlanksDoNotMatter) {
  std::string code;
  ASSERT_TRUE(accepted(redeem("dev-a", "welcome "), &code));
  EXPECT_EQ(code, "COINS=500");
  // The first redeem used another spelling, so this refusal shows that use is recorded for the
  // code itself and not for the text the player typed.
  EXPECT_FALSE(accepted(redeem("dev-a", "WeLcOmE")));
  ASSERT_TRUE(accepted(redeem("dev-a", "SMALL"), &code));
  EXPECT_EQ(code, "coins=250");  // as the table spells it; the game matches case-insensitively
}

TEST_P(GiftCodes, OtherRewardTypesPassThrough) {
  std::string code;
  ASSERT_TRUE(accepted(redeem("dev-a", "BADGE"), &code));
  // HAT is not a coin reward, and the text after the code's name in the table still comes back
  // unchanged.
  EXPECT_EQ(code, "HAT=1");
}

TEST_P(GiftCodes, UnknownAndMalformedRequestsAreRefused) {
  struct Case {
    const char* what;
    std::string query;
    int status;
  };
  // A well-formed request whose code matches nothing gets 200 without a grant, even when the code
  // is empty; a missing parameter, an empty device or a non-numeric os id gets 400, and another
  // game 404. %C3 is the first byte of a two-byte UTF-8 character with no second byte. The SQL
  // case decodes to ' OR '1'='1. Nearly all use device d, so the redeem after the loop would fail
  // if one of them had been recorded as a use.
  std::vector<Case> cases = {
      {"unknown code", "gameCode=KESTRUNE&deviceId=d&osId=4&giftCode=NOPE", 200},
      {"empty code", "gameCode=KESTRUNE&deviceId=d&osId=4&giftCode=", 200},
      {"sql code", "gameCode=KESTRUNE&deviceId=d&osId=4&giftCode=%27%20OR%20%271%27%3D%271", 200},
      {"long code", "gameCode=KESTRUNE&deviceId=d&osId=4&giftCode=" + std::string(300, 'W'), 200},
      {"no code", "gameCode=KESTRUNE&deviceId=d&osId=4", 400},
      {"no device", "gameCode=KESTRUNE&osId=4&giftCode=WELCOME", 400},
      {"empty device", "gameCode=KESTRUNE&deviceId=&osId=4&giftCode=WELCOME", 400},
      {"inner blank", "gameCode=KESTRUNE&deviceId=d&osId=4&giftCode=WEL%20COME", 200},
      {"text os id", "gameCode=KESTRUNE&deviceId=d&osId=x&giftCode=WELCOME", 400},
      {"bad device", "gameCode=KESTRUNE&deviceId=%C3&osId=4&giftCode=WELCOME", 400},
      {"another game", "gameCode=OTHER&deviceId=d&osId=4&giftCode=WELCOME", 404},
  };
  for (const Case& c : cases) {
    HttpReply reply = get("/mobile/GetGift?" + c.query);
    EXPECT_EQ(reply.status, c.status) << c.what;
    EXPECT_FALSE(accepted(reply)) << c.what;
  }
  // None of them used the code up.
  EXPECT_TRUE(accepted(redeem("d", "WELCOME")));
}

// Uses of a code are kept in the store, so these tests run on both backends.
INSTANTIATE_TEST_SUITE_P(Stores, GiftCodes, ::testing::Values(Backend::kSqlite, Backend::kPostgres),
                         backendName);

class Configuration : public BackendTest {};

TEST_P(Configuration, GameConfigTellsTheCallerItsAddress) {
  HttpReply reply = get("/mobile/GameConfig?gameCode=KESTRUNE&os=android");
  ASSERT_EQ(reply.status, 200);
  rapidjson::Document doc;
  doc.Parse(reply.body.c_str());
  ASSERT_TRUE(doc.IsObject()) << reply.body;
  // The harness document has no "ipaddress" member: the server adds it from the connection, here
  // loopback. The next two checks show that the document's own members survive the addition.
  EXPECT_STREQ(doc["ipaddress"].GetString(), "127.0.0.1");
  EXPECT_STREQ(doc["useragent"].GetString(), "KestruneTest/1.0");
  EXPECT_TRUE(doc["extra"].IsArray());
}

TEST_P(Configuration, AdsConfigIsTheDocumentAsWritten) {
  HttpReply reply = get("/game/KESTRUNE/android/");
  EXPECT_EQ(reply.status, 200);
  // Compared as text, not as parsed JSON, so even a change of spacing would fail.
  EXPECT_EQ(reply.body, ServerHarness::kAdsConfig);
}

TEST_P(Configuration, OtherPathsAndBadQueriesAreRefused) {
  struct Case {
    const char* target;
    int status;
  };
  // A missing, repeated or malformed os gives 400 (%27%3B decodes to a quote and a semicolon),
  // while an unknown game or path gives 404. The ads path needs its final slash, and %2F in the
  // platform part must not let the request climb to another folder.
  const Case cases[] = {
      {"/mobile/GameConfig?gameCode=KESTRUNE", 400},
      {"/mobile/GameConfig?gameCode=KESTRUNE&os=%27%3B", 400},
      {"/mobile/GameConfig?gameCode=KESTRUNE&os=android&os=ios", 400},
      {"/mobile/GameConfig?gameCode=OTHER&os=android", 404},
      {"/game/KESTRUNE/android", 404},
      {"/game/OTHER/android/", 404},
      {"/game/KESTRUNE/..%2F..%2Fetc/", 404},
      {"/mobile/Unknown", 404},
      {"/", 404},
  };
  for (const Case& c : cases) EXPECT_EQ(get(c.target).status, c.status) << c.target;
}

// The documents never touch the store; one backend is enough.
INSTANTIATE_TEST_SUITE_P(Stores, Configuration, ::testing::Values(Backend::kSqlite), backendName);

}  // namespace
}  // namespace kserver::testing
