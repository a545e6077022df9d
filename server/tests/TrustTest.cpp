// Nothing a client sends is taken on trust: each rule at its edge, on both
// stores, with the answers the game already reads ("0" for a refused post,
// a gift reply without "code") and each refusal counted on /metrics.
#include <gtest/gtest.h>

#include <climits>
#include <thread>

#include "ServerTestSupport.h"

namespace kserver::testing {
namespace {

// Fixture for the tests that run once per backend. It adds short request helpers to the base,
// which owns the server and the store location.
class Trust : public BackendTest {
 protected:
  // Reopens the same location under other limits, so stored scores survive while the refusal
  // counts begin again at zero. The old server is stopped first, since both would use one store. A
  // failed assertion here leaves only this helper, not the calling test.
  void restartWith(const TrustSettings& trust) {
    server_.stop();
    std::string error;
    ASSERT_TRUE(server_.start(openStore(location_), error, {}, trust)) << error;
  }
  // Returns the whole reply so a test can check the status too. The score is text, which lets a
  // test send a number that does not fit an int.
  HttpReply postReply(const std::string& device, int level, const std::string& score) {
    return get("/mobile/AddGameHighScores?gameCode=KESTRUNE&deviceId=" + device +
               "&os=4&name=n&level=" + std::to_string(level) + "&score=" + score);
  }
  HttpReply redeem(const std::string& device, const std::string& code) {
    return get("/mobile/GetGift?gameCode=KESTRUNE&deviceId=" + device + "&osId=4&giftCode=" + code);
  }
  // A gift can be refused with status 200, so the status alone proves nothing; the "code" key in
  // the body decides.
  static bool granted(const HttpReply& reply) {
    return reply.status == 200 && reply.body.find("\"code\"") != std::string::npos;
  }
  uint64_t refusals(Refusal why) { return server_.requests().metrics().refusals(why); }
};

// Levels 1 and kGameLevels are the last accepted values at each end; 0 and kGameLevels + 1 are
// refused. Two stored scores and two counted refusals show that a refused post leaves no row.
TEST_P(Trust, LevelMustBeOneTheGameHas) {
  EXPECT_EQ(postReply("d1", 1, "10").body, "1");
  EXPECT_EQ(postReply("d28", TrustSettings::kGameLevels, "10").body, "1");
  HttpReply refused = postReply("d29", TrustSettings::kGameLevels + 1, "10");
  EXPECT_EQ(refused.status, 400);
  EXPECT_EQ(refused.body, "0");
  EXPECT_EQ(postReply("d0", 0, "10").body, "0");
  EXPECT_EQ(server_.store().scoreCount(), 2);
  EXPECT_EQ(refusals(Refusal::kLevel), 2u);
}

TEST_P(Trust, ScoreStaysWithinTheCoinCeiling) {
  const int ceiling = TrustSettings::kGameCoinCeiling;
  EXPECT_EQ(postReply("top", 3, std::to_string(ceiling)).body, "1");
  // Widened to 64 bits before adding 1, so the sum cannot overflow whatever the ceiling is.
  EXPECT_EQ(postReply("over", 3, std::to_string(int64_t{ceiling} + 1)).body, "0");
  EXPECT_EQ(postReply("neg", 3, "-1").body, "0");
  EXPECT_EQ(server_.store().scoreCount(), 1);

  // A deployment may set a lower ceiling.
  TrustSettings trust = ServerHarness::testTrust();
  trust.maxScore = 5000;
  restartWith(trust);
  EXPECT_EQ(postReply("at", 3, "5000").body, "1");
  EXPECT_EQ(postReply("above", 3, "5001").body, "0");
  EXPECT_EQ(server_.store().scoreCount(), 2);
  // One, not three: the refusals of "over" and "neg" were counted by the server before the
  // restart.
  EXPECT_EQ(refusals(Refusal::kScore), 1u);
}

TEST_P(Trust, OnlyAnImprovingPostChangesTheTable) {
  ASSERT_EQ(post("dev", "Ann", 3, 100), "1");
  std::string before = get("/mobile/GameHighScoresByCode?gameCode=KESTRUNE").body;
  EXPECT_EQ(post("dev", "Ann", 3, 100), "1");  // the same best again
  EXPECT_EQ(post("dev", "Ann", 4, 60), "1");   // a worse one
  EXPECT_EQ(server_.store().scoreCount(), 1);
  // Comparing whole bodies also catches a worse post that keeps the score but overwrites the
  // level, here 4 instead of 3.
  EXPECT_EQ(get("/mobile/GameHighScoresByCode?gameCode=KESTRUNE").body, before);
  EXPECT_EQ(post("dev", "Ann", 5, 101), "1");
  std::vector<ScoreRow> rows;
  ASSERT_TRUE(parseTable(get("/mobile/GameHighScoresByCode?gameCode=KESTRUNE").body, rows));
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.front(), (ScoreRow{"Ann", 5, 101}));
}

// Device "a" uses 3 of the address's 5 posts and its fourth is refused. That refusal must not use
// up the address's allowance, or "c" could not be the fifth accepted post. "d" is new, so only the
// address limit can stop it.
TEST_P(Trust, PostsAreLimitedPerDeviceAndPerAddress) {
  TrustSettings trust = ServerHarness::testTrust();
  trust.postsPerDevice = 3;
  trust.postsPerAddress = 5;
  restartWith(trust);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(post("a", "n", 1, i), "1") << i;
  HttpReply limited = postReply("a", 1, "4");
  EXPECT_EQ(limited.status, 429);
  EXPECT_EQ(limited.body, "0");
  // Invented device ids from the same address run into its own limit.
  EXPECT_EQ(post("b", "n", 1, 1), "1");
  EXPECT_EQ(post("c", "n", 1, 1), "1");
  EXPECT_EQ(postReply("d", 1, "1").status, 429);
  // Every improving post adds a row: scores 1, 2 and 3 from "a", then one each from "b" and "c".
  EXPECT_EQ(server_.store().scoreCount(), 5);
  EXPECT_EQ(refusals(Refusal::kRateDevice), 1u);
  EXPECT_EQ(refusals(Refusal::kRateAddress), 1u);
}

// Wrong codes use up tries, so after two of them even a valid code gets 429. Device "b" then
// redeems that code, which shows that the limit belongs to the device and the code still works.
TEST_P(Trust, GiftTriesAreLimited) {
  TrustSettings trust = ServerHarness::testTrust();
  trust.giftTriesPerDevice = 2;
  restartWith(trust);
  EXPECT_FALSE(granted(redeem("a", "NOPE1")));
  EXPECT_FALSE(granted(redeem("a", "NOPE2")));
  HttpReply limited = redeem("a", "WELCOME");  // right code, too late
  EXPECT_EQ(limited.status, 429);
  EXPECT_FALSE(granted(limited));
  EXPECT_TRUE(granted(redeem("b", "WELCOME")));
}

TEST_P(Trust, InventedDevicesFromOneAddressHitItsCap) {
  TrustSettings trust = ServerHarness::testTrust();
  trust.giftAddressCap = 3;
  restartWith(trust);
  int grants = 0;
  // Each pass uses a new device id, so no per-device rule can explain the refusals: 3 grants and
  // 47 refusals make up the 50.
  for (int i = 0; i < 50; ++i) grants += granted(redeem("invented-" + std::to_string(i), "WELCOME"));
  EXPECT_EQ(grants, 3);
  EXPECT_EQ(refusals(Refusal::kGiftAddressCap), 47u);
}

// Sixteen devices race for a code with room for three: three get it.
TEST_P(Trust, CodeCapHoldsUnderARace) {
  constexpr int kRacers = 16;
  std::atomic<int> grants{0};
  std::vector<std::thread> racers;
  for (int i = 0; i < kRacers; ++i) {
    // The index is captured by value because the loop changes it while earlier threads still run;
    // the shared counter is atomic for the same reason.
    racers.emplace_back([&, i] { grants += granted(redeem("racer-" + std::to_string(i), "LIMITED")); });
  }
  for (std::thread& t : racers) t.join();
  EXPECT_EQ(grants.load(), 3);
  EXPECT_EQ(refusals(Refusal::kGiftCap), static_cast<uint64_t>(kRacers - 3));
  // A used-up code answers 200 without a gift, unlike the 429 of a rate limit.
  HttpReply late = redeem("late", "LIMITED");
  EXPECT_EQ(late.status, 200);
  EXPECT_FALSE(granted(late));
}

TEST_P(Trust, MetricsPageIsPrometheusText) {
  // Level 99 is refused, yet the request must still count under its route as well as under the
  // refusal reason.
  postReply("x", 99, "1");
  HttpReply metrics = get("/metrics");
  EXPECT_EQ(metrics.status, 200);
  EXPECT_NE(metrics.body.find("# TYPE kestrune_refusals_total counter\n"), std::string::npos);
  // The newline after the value makes the match exact; without it, 10 would pass as 1.
  EXPECT_NE(metrics.body.find("kestrune_refusals_total{reason=\"level\"} 1\n"), std::string::npos);
  EXPECT_NE(metrics.body.find("kestrune_requests_total{route=\"post\"} 1\n"), std::string::npos);
  EXPECT_NE(metrics.body.find("kestrune_open_connections "), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Stores, Trust, ::testing::Values(Backend::kSqlite, Backend::kPostgres),
                         backendName);

}  // namespace
}  // namespace kserver::testing

namespace kserver::testing {
namespace {

// Times are passed in, so nothing sleeps. After the burst, 900 ms has earned 0.9 of a token and is
// refused; at 1100 ms there is 1.1, enough for one call but not a second. The refused call at 900
// ms must not restart the wait.
TEST(RateLimiter, BurstThenOneTokenPerInterval) {
  RateLimiter limiter(60);  // one a second after a burst of 60
  auto t0 = RateLimiter::Clock::time_point{} + std::chrono::hours(1);
  for (int i = 0; i < 60; ++i) ASSERT_TRUE(limiter.allow("a", t0)) << i;
  EXPECT_FALSE(limiter.allow("a", t0));
  EXPECT_TRUE(limiter.allow("b", t0));  // keys are apart
  EXPECT_FALSE(limiter.allow("a", t0 + std::chrono::milliseconds(900)));
  EXPECT_TRUE(limiter.allow("a", t0 + std::chrono::milliseconds(1100)));
  EXPECT_FALSE(limiter.allow("a", t0 + std::chrono::milliseconds(1100)));
  EXPECT_TRUE(RateLimiter(0).allow("a", t0));  // 0: no limit
}

}  // namespace
}  // namespace kserver::testing
