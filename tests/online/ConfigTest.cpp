// The start-up configuration requests and what their replies store.
#include <gtest/gtest.h>

#include <string>

#include "core/AppCore.h"
#include "core/QuorvaneScene.h"
#include "device/UtilityOs.h"
#include "online/LocalServer.h"
#include "online/OnlineFixture.h"
#include "screens/HomeScene.h"

using onlinetest::LocalServer;
using quorvane::AppCore;

class ConfigTest : public onlinetest::OnlineTest {};

// First in this file, so that the core's config bits are still clear here
// when the suite runs in its usual order.
TEST_F(ConfigTest, UnreachableServerStillLetsTheLoadingSceneMoveOn) {
  // The address is deployed before the core is asked for and the loading scene runs.
  deploy(LocalServer::unreachableUrl());
  ASSERT_NE(core(), nullptr);
  QuorvaneScene::nextScene([] { return HomeScene::create(); });
  director().runScene(QuorvaneScene::createScene());
  stepFrames(75);  // a little past the block's first sweep
  EXPECT_NE(dynamic_cast<HomeScene*>(director().runningScene()), nullptr);
  // The factory is static state that outlives this test, so it is cleared for the tests that
  // follow.
  QuorvaneScene::nextScene(nullptr);
  // The failed replies still mark the configuration as handled.
  EXPECT_TRUE(pumpUntil([] {
    const int both = AppCore::kInitConfig | AppCore::kInitAdsConfig;
    // Comparing with the whole mask demands both bits; a plain non-zero test would pass with just
    // one of them.
    return (AppCore::current()->initMask() & both) == both;
  }));
}

TEST_F(ConfigTest, RepliesStoreTheAddressAndUserAgent) {
  const std::string device = os::UtilityOs::userAgent();
  struct Case {
    const char* name;
    int status;
    const char* body;
    std::string ip, agent;
  };
  // The old- values mark a field the reply left alone. An empty or absent user agent falls back to
  // the device's own, while a null address keeps the stored one. A body that is not a JSON object,
  // or the 503 status, changes neither.
  const Case cases[] = {
      {"empty user agent", 200, R"({"ipaddress":"10.0.0.1","useragent":""})", "10.0.0.1", device},
      {"both given", 200, R"({"ipaddress":"10.0.0.2","useragent":"Agent/2"})", "10.0.0.2", "Agent/2"},
      {"no user agent", 200, R"({"ipaddress":"10.0.0.3"})", "10.0.0.3", device},
      {"null address", 200, R"({"ipaddress":null,"useragent":"Agent/4"})", "old-ip", "Agent/4"},
      {"an array", 200, "[]", "old-ip", "old-ua"},
      {"not JSON", 200, "<html>", "old-ip", "old-ua"},
      {"an error status", 503, R"({"ipaddress":"10.0.0.9"})", "old-ip", "old-ua"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The handler holds c by reference; the cases array outlives the server, which ends with each
    // pass of the loop.
    LocalServer local([&c](const LocalServer::Seen& seen) {
      if (seen.path == "/mobile/GameConfig") return LocalServer::Answer{c.status, c.body};
      return LocalServer::Answer{200, R"({"ads":"none"})"};
    });
    // The seeds go in before the requests start, otherwise an untouched field could not be told
    // from one stored by the case before.
    AppCore::Setting.IPAddress("old-ip");
    AppCore::Setting.UserAgent("old-ua");
    GameServer* server = coreServerAt(local.url());
    ASSERT_NE(server, nullptr);
    // One request is for the configuration and one for the ads, and the handler answers them by
    // path.
    EXPECT_EQ(server->pendingCount(), 2u);
    ASSERT_TRUE(pumpUntil([server] { return server->pendingCount() == 0; }));
    EXPECT_EQ(AppCore::Setting.IPAddress(), c.ip);
    EXPECT_EQ(AppCore::Setting.UserAgent(), c.agent);
    EXPECT_NE(AppCore::current()->initMask() & AppCore::kInitConfig, 0);
    EXPECT_NE(AppCore::current()->initMask() & AppCore::kInitAdsConfig, 0);
    // at(0) throws when no such request came, which fails the test instead of reading past the
    // end.
    EXPECT_EQ(local.seen("/mobile/GameConfig").at(0).target,
              "/mobile/GameConfig?gameCode=KESTRUNE&os=android");
    EXPECT_EQ(local.seen("/game/KESTRUNE/android/").size(), 1u);
  }
  // What was stored survives the next launch.
  AppCore::Setting.load();
  // The last case, the 503, left the seeds in place, so old-ua is what the reload has to bring
  // back.
  EXPECT_EQ(AppCore::Setting.UserAgent(), "old-ua");
}
