// Every count the game keeps saturates at one ceiling: walked at its edge and
// one past it (this suite runs under the undefined-behaviour sanitizer, so a
// sum that overflowed on the way would fail it too).
#include <climits>

#include "CoreFixture.h"
#include "core/Counter.h"
#include "core/LevelModel.h"
#include "engine/base/RefArray.h"

namespace counter = quorvane::counter;

namespace {

constexpr int kTop = counter::kCeiling;

TEST(CounterTest, SumsStopAtTheCeilingAndAtZero) {
  struct Case {
    long long count, amount;
    int sum;
  };
  const Case cases[] = {
      {kTop - 1, 1, kTop},          {kTop, 1, kTop},
      {kTop, 100, kTop},            {INT_MAX, 100, kTop},
      {kTop, LLONG_MAX, kTop},      {LLONG_MAX, LLONG_MAX, kTop},
      {1, -1, 0},                   {0, -1, 0},
      {0, LLONG_MIN, 0},            {INT_MIN, -100, 0},
      {-2147483549LL, 100, 100},    {kTop, -1, kTop - 1},
  };
  for (const Case& c : cases) EXPECT_EQ(counter::add(c.count, c.amount), c.sum) << c.count << " + " << c.amount;
  EXPECT_EQ(counter::clamp(LLONG_MAX), kTop);
  EXPECT_EQ(counter::clamp(LLONG_MIN), 0);
}

class CounterRecordTest : public CoreTest {};

TEST_F(CounterRecordTest, CoinsSaturateThroughEveryGrantAndPrice) {
  setting().setCoins(kTop - 5);
  setting().addCoins(5);
  EXPECT_EQ(setting().coins(), kTop);
  setting().addCoins(100);  // the next daily award, free coins, a gift
  EXPECT_EQ(setting().coins(), kTop);
  setting().addCoins(-kTop - 1);
  EXPECT_EQ(setting().coins(), 0) << "a price never leaves a debt";
  // A record from an older build that stored int's maximum, or a wrapped sum.
  for (const char* stored : {"2147483647", "-2147483549", "99999999999999"}) {
    setting().setString("sys_coins", stored);
    setting().addCoins(100);
    EXPECT_GE(setting().coins(), 0) << stored;
    EXPECT_LE(setting().coins(), kTop) << stored;
  }
}

TEST_F(CounterRecordTest, TheLaunchCountStopsAtTheCeiling) {
  for (const auto& [stored, after] : {std::pair<const char*, int>{"999999998", kTop},
                                      {"999999999", kTop},
                                      {"2147483647", kTop},
                                      {"-5", 1}}) {
    setting().setString("sys_open", stored);
    setting().init();
    EXPECT_EQ(setting().countOpen(), after) << stored;
  }
}

TEST_F(CounterRecordTest, ScoresStopAtTheCeiling) {
  setting().setLevelModel(0, 0);
  setting().setLevelModel(1, LONG_MAX);
  LevelModel* first = setting().getLevelModel(1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->score(), kTop);
  setting().setLevelModel(2, -7);
  ASSERT_NE(setting().getLevelModel(2), nullptr);
  EXPECT_EQ(setting().getLevelModel(2)->score(), 0);
  EXPECT_EQ(LevelModel::create(3, static_cast<long>(kTop) + 1)->toString(), "3,999999999");
}

}  // namespace
