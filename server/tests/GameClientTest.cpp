// The game's own pieces against the server: URLs composed and encoded the
// way the game's client does, sent through the engine's curl client.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "ServerTestSupport.h"
#include "core/Utility.h"
#include "engine/services/HttpClient.h"
#include "engine/services/MainThreadQueue.h"

namespace kserver::testing {
namespace {

using quorvane::Utility;

class GameClient : public BackendTest {
 protected:
  // Closing curl's kept-alive connection first lets the server stop at once.
  void TearDown() override {
    client_.reset();
    BackendTest::TearDown();
  }

  // One GET through the engine, its completion taken on this thread.
  engine::HttpResponse fetch(const std::string& url) {
    engine::MainThreadQueue& queue = engine::MainThreadQueue::get();
    // The completion arrives through this queue, so the test thread registers as its main thread
    // and drains it below; without the draining, done would stay false.
    queue.setMainThread(std::this_thread::get_id());
    bool done = false;
    engine::HttpResponse response;
    engine::HttpRequest request;
    request.url = url;
    request.tag = Utility::createGUID();
    EXPECT_TRUE(client_->send(request, [&](const engine::HttpResponse& r) {
      response = r;
      done = true;
    }));
    // Gives up after 100 waits of 100 ms, about ten seconds if nothing is posted, so a lost reply
    // fails the test and does not hang it.
    for (int waits = 0; !done && waits < 100; ++waits) {
      queue.waitForPosts(std::chrono::milliseconds(100));
      queue.drain();
    }
    EXPECT_TRUE(done) << url;
    return response;
  }

  std::string base() { return Utility::formatString("http://127.0.0.1:%d", server_.port()); }
  std::string mobile(const std::string& path) { return base() + "/mobile" + path; }

  // Held by pointer so that TearDown can destroy it before the server stops.
  std::unique_ptr<engine::HttpClient> client_ = std::make_unique<engine::HttpClient>();
};

TEST_P(GameClient, PostListRedeemAndConfigureAsTheGameDoes) {
  // Each name breaks a different careless step: the ampersand would split the query string, the
  // second needs UTF-8 kept intact, and the quote would end an SQL string literal.
  const std::string names[] = {"a b & c", "Füchsin 狐", "x'); DROP TABLE high_scores;--"};
  int score = 300;
  for (const std::string& name : names) {
    std::string post = Utility::formatString(
        "/AddGameHighScores?gameCode=%s&deviceId=desk-%d&os=%d&name=%s&level=%d&score=%d",
        "KESTRUNE", score, 4, Utility::urlEncode(name).c_str(), 3, score);
    // Scores fall as 300, 299, 298, so a table sorted from the highest down lists the names in the
    // order they were posted.
    --score;
    engine::HttpResponse reply = fetch(mobile(post));
    EXPECT_TRUE(reply.ok()) << reply.error;
    EXPECT_EQ(reply.body, "1") << name;
  }

  engine::HttpResponse table =
      fetch(mobile(Utility::formatString("/GameHighScoresByCode?gameCode=%s", "KESTRUNE")));
  rapidjson::Document doc;
  doc.Parse(table.body.c_str());
  ASSERT_TRUE(doc.IsArray()) << table.body;
  // A hard stop, because the loop below indexes names by row and there are just three.
  ASSERT_EQ(doc.Size(), 3u);
  for (rapidjson::SizeType i = 0; i < doc.Size(); ++i) {
    EXPECT_EQ(doc[i]["Name"].GetString(), names[i]);
    EXPECT_EQ(doc[i]["Level"].GetInt(), 3);
    // Row 0 must hold 300, row 1 299 and row 2 298.
    EXPECT_EQ(doc[i]["HighScore"].GetInt(), 300 - static_cast<int>(i));
  }

  std::string gift = Utility::formatString("/GetGift?gameCode=%s&deviceId=%s&osId=%d&giftCode=%s",
                                           "KESTRUNE", "desk-1", 4,
                                           Utility::urlEncode("welcome").c_str());
  // The harness table spells this code in capitals, so the lower-case request also covers
  // case-insensitive lookup.
  doc.Parse(fetch(mobile(gift)).body.c_str());
  ASSERT_TRUE(doc.IsObject() && doc.HasMember("code"));
  EXPECT_STREQ(doc["code"].GetString(), "COINS=500");
  // The same URL sent again must still return a JSON object, only without "code"; that member is
  // how a grant is told from a refusal.
  doc.Parse(fetch(mobile(gift)).body.c_str());
  EXPECT_TRUE(doc.IsObject() && !doc.HasMember("code"));  // spent on this device

  engine::HttpResponse config = fetch(Utility::formatString(
      "%s/mobile/GameConfig?gameCode=%s&os=%s", base().c_str(), "KESTRUNE", "android"));
  doc.Parse(config.body.c_str());
  ASSERT_TRUE(doc.IsObject()) << config.body;
  EXPECT_STREQ(doc["ipaddress"].GetString(), "127.0.0.1");
  engine::HttpResponse ads =
      fetch(Utility::formatString("%s/game/%s/%s/", base().c_str(), "KESTRUNE", "android"));
  // Only success and a body are checked here; the configuration tests compare the exact text.
  EXPECT_TRUE(ads.ok());
  EXPECT_FALSE(ads.body.empty());
}

INSTANTIATE_TEST_SUITE_P(Stores, GameClient, ::testing::Values(Backend::kSqlite), backendName);

}  // namespace
}  // namespace kserver::testing
