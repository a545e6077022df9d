// The analytics client: body layout, signing, ids, and a real POST.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <string>

#include "device/UtilityOs.h"
#include "online/GameAnalyticsCom.h"
#include "online/LocalServer.h"
#include "online/OnlineFixture.h"

using onlinetest::LocalServer;

namespace {

// Adds the array brackets that a posted body carries, so a test can parse, compare or digest the
// same bytes the client sends.
std::string bracketed(const std::string& events) {
  std::string body = "[";
  body += events;
  body += ']';
  return body;
}

// The posting test looks for kGameKey in the request path and for kSecret only as input to the
// digest.
constexpr const char* kGameKey = "0123456789abcdef0123456789abcdef";
constexpr const char* kSecret = "fedcba9876543210fedcba9876543210fedcba98";

// Gives a new, initialised client for each call, which stands for one start of the app. Tests that
// need their own settings call deploy before this.
engine::RefPtr<GameAnalyticsCom> launch() {
  auto ga = engine::RefPtr<GameAnalyticsCom>::adopt(new GameAnalyticsCom());
  ga->init();
  return ga;
}

}  // namespace

class AnalyticsTest : public onlinetest::OnlineTest {
 protected:
  // The three fields every event opens with.
  static std::string head(const GameAnalyticsCom& ga) {
    // The text stops before the closing brace and ends in a space, while each expected remainder
    // brings its own start and brace. A full event therefore reads "build": "android: 1" ,
    // "event_id": and so on, with a space before that comma.
    return "{\"user_id\": \"" + ga.userId() + "\", \"session_id\": \"" + ga.sessionId() +
           "\", \"build\": \"android: 1\" ";
  }
};

TEST_F(AnalyticsTest, DesignEventsLeaveOutWhatIsNotGiven) {
  auto ga = launch();
  struct Case {
    const char* eventId;
    float value;
    const char* area;
    std::string rest;
  };
  // kNoValue and a null area drop their fields, but 0 is an ordinary value and is written. The
  // literal -9999 also yields no value field. 1234567 comes out as 1.23457e+06, six significant
  // digits, and a null event id leaves the head and the brace alone.
  const Case cases[] = {
      {"OpenGame", 3, nullptr, R"(, "event_id": "OpenGame", "value": 3})"},
      {"EndGame", GameAnalyticsCom::kNoValue, nullptr, R"(, "event_id": "EndGame"})"},
      {"LevelStop", -9999, "Level4", R"(, "event_id": "LevelStop", "area": "Level4"})"},
      {"LevelUncompleted", 0, "Level2", R"(, "event_id": "LevelUncompleted", "area": "Level2", "value": 0})"},
      {"OpenGetCoins", 0.5f, "Home", R"(, "event_id": "OpenGetCoins", "area": "Home", "value": 0.5})"},
      {"OpenGame", 1234567, nullptr, R"(, "event_id": "OpenGame", "value": 1.23457e+06})"},
      {nullptr, GameAnalyticsCom::kNoValue, nullptr, "}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rest);
    EXPECT_EQ(ga->designEvent(c.eventId, c.value, c.area), head(*ga) + c.rest);
  }
}

TEST_F(AnalyticsTest, OtherCategoriesKeepTheirFieldOrder) {
  auto ga = launch();
  // The value is passed before the area, yet the area is written first.
  EXPECT_EQ(ga->errorEvent("boom", "critical", 2, "Level1"),
            head(*ga) + R"(, "message": "boom", "severity": "critical", "area": "Level1", "value": 2})");
  // The amount is a quoted string, unlike value, which stays a bare number.
  EXPECT_EQ(ga->businessEvent("coins", 250, GameAnalyticsCom::kNoValue, nullptr),
            head(*ga) + R"(, "currency": "coins", "amount": "250"})");
  // A null currency drops that field alone.
  EXPECT_EQ(ga->businessEvent(nullptr, 0.25f, 7, "Shop"),
            head(*ga) + R"(, "amount": "0.25", "area": "Shop", "value": 7})");
  EXPECT_EQ(ga->userEvent("android", "Pixel 7"),
            head(*ga) + R"(, "platform": "android", "device": "Pixel 7"})");
}

TEST_F(AnalyticsTest, TextWithQuotesAndBackslashesStillGivesValidJson) {
  auto ga = launch();
  // A quote, a backslash, a newline and a control byte must each be escaped inside a JSON string,
  // or the parse below fails.
  const std::string device = "Pixel \"7\" \\ pro\n\x01";
  const std::string body = bracketed(ga->userEvent("android", device.c_str()));
  rapidjson::Document doc;
  doc.Parse(body.c_str());
  ASSERT_FALSE(doc.HasParseError());
  // The type check comes first because indexing a value that is not an array trips a rapidjson
  // assertion.
  ASSERT_TRUE(doc.IsArray() && doc[0].IsObject());
  EXPECT_EQ(std::string(doc[0]["device"].GetString()), device);
}

TEST_F(AnalyticsTest, DigestsAreTheStandardOnes) {
  // Digests are lowercase hex; the empty input covers a message made of padding alone.
  EXPECT_EQ(GameAnalyticsCom::md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(GameAnalyticsCom::md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(GameAnalyticsCom::sha1Hex("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

TEST_F(AnalyticsTest, EachLaunchKeepsTheUserAndStartsANewSession) {
  auto first = launch();
  auto second = launch();
  EXPECT_EQ(first->userId(), GameAnalyticsCom::sha1Hex(os::UtilityOs::deviceUniqueId()));
  EXPECT_EQ(first->userId(), second->userId());
  // A SHA-1 digest is 20 bytes, so 40 hex digits.
  EXPECT_EQ(first->userId().size(), 40u);
  EXPECT_NE(first->sessionId(), second->sessionId());
  // 32 characters is the length of a UUID with its four hyphens taken out.
  EXPECT_EQ(first->sessionId().size(), 32u);
  EXPECT_EQ(first->sessionId().find('-'), std::string::npos);
  EXPECT_EQ(first->build(), "android: 1");
}

TEST_F(AnalyticsTest, EventsArePostedSignedOverTheBracketedBody) {
  LocalServer local([](const LocalServer::Seen&) { return LocalServer::Answer{200, "{}"}; });
  deploy("http://127.0.0.1:9", "<analyticsUrl>" + local.url() + "</analyticsUrl><analyticsGameKey>" +
                                   kGameKey + "</analyticsGameKey><analyticsSecretKey>" + kSecret +
                                   "</analyticsSecretKey>");
  auto ga = launch();
  // The count is read after a frame, so a release still pending from the launch cannot shift it.
  step();
  const int before = ga->refCount();
  ga->submitEventDesign("OpenGame", 3, nullptr);
  EXPECT_EQ(ga->refCount(), before + 1);  // held while in flight
  ga->submitEventDesign("OpenGame", 4, nullptr);
  ASSERT_TRUE(pumpUntil([&] { return ga->completedCount() == 2; }));
  // Both requests have let go of the client once they are complete.
  EXPECT_EQ(ga->refCount(), before);

  const auto seen = local.seen();
  ASSERT_EQ(seen.size(), 2u);
  for (const auto& s : seen) {
    EXPECT_EQ(s.method, "POST");
    EXPECT_EQ(s.target, std::string("/1/") + kGameKey + "/design");
    EXPECT_EQ(s.contentType, "application/x-www-form-urlencoded");
  }
  // Bodies one byte apart are signed differently; the digest covers the
  // brackets and the secret, not the bare event.
  const std::string three = bracketed(ga->designEvent("OpenGame", 3, nullptr));
  const std::string four = bracketed(ga->designEvent("OpenGame", 4, nullptr));
  for (const auto& s : seen) {
    // The two posts may arrive in either order, so each body may match either event.
    ASSERT_TRUE(s.body == three || s.body == four) << s.body;
    EXPECT_EQ(s.authorization, GameAnalyticsCom::md5Hex(s.body + kSecret));
    // Cutting one character from each end gives the bare event, whose digest must not match.
    EXPECT_NE(s.authorization, GameAnalyticsCom::md5Hex(s.body.substr(1, s.body.size() - 2) + kSecret));
    EXPECT_EQ(s.body.find(kSecret), std::string::npos);
  }
  // The loop would accept the same body twice; different digests show that one of each event
  // arrived.
  EXPECT_NE(seen[0].authorization, seen[1].authorization);
}

TEST_F(AnalyticsTest, FailedEventIsDroppedQuietly) {
  deploy("http://127.0.0.1:9", "<analyticsUrl>" + LocalServer::unreachableUrl() + "</analyticsUrl>");
  auto ga = launch();
  ga->submitEventUser("android", "desktop");
  // The completed count rises for a failed post too, so it counts finished requests and not
  // successes.
  ASSERT_TRUE(pumpUntil([&] { return ga->completedCount() == 1; }));
}
