// The automatic player on a few shipped levels, through the real game
// screen: each is won within its clocks, with the clocks mattering, and a
// survival level is lost by a fox that never moves.
#include <gtest/gtest.h>

#include "autoplay/LevelRun.h"
#include "support/TempDir.h"

namespace {

class Autoplay : public ::testing::Test {
 protected:
  RunOptions options() const {
    RunOptions o;
    o.assetsDir = std::string(KESTRUNE_SOURCE_DIR) + "/assets";
    o.dataDir = dir_.path();
    return o;
  }
  testsupport::TempDir dir_{"kestrune-autoplay"};
};

TEST_F(Autoplay, WinsLevelsWithinTheirClocks) {
  // Teaching, holes, a bear to keep away from, hunters to stalk.
  for (int level : {1, 6, 13, 18}) {
    SCOPED_TRACE(level);
    const LevelOutcome out = playLevel(level, options());
    EXPECT_TRUE(out.built);
    EXPECT_TRUE(out.won) << out.line();
    EXPECT_EQ(out.outsideBand(), "") << out.line();
    EXPECT_GT(out.tightestMargin(), 0);
  }
}

TEST_F(Autoplay, SurvivalNeedsAMovingFox) {
  RunOptions moving = options();
  const LevelOutcome played = playLevel(16, moving);
  EXPECT_TRUE(played.survival);
  EXPECT_TRUE(played.won) << played.line();
  EXPECT_GT(played.nearest, 0.5f);

  RunOptions still = options();
  still.idle = true;
  const LevelOutcome idle = playLevel(16, still);
  EXPECT_FALSE(idle.won) << idle.line();
  EXPECT_EQ(idle.end, "fox");
}

TEST_F(Autoplay, StartsFromTheCoinsOfTheLevelsBefore) {
  EXPECT_EQ(coinsBefore(1), 0);
  EXPECT_GT(coinsBefore(10), coinsBefore(9));
  const LevelOutcome out = playLevel(9, options());
  EXPECT_GE(out.coinsAtStart, coinsBefore(9));
}

TEST(AutoplayLine, SaysWhatHappened) {
  LevelOutcome out;
  out.level = 7;
  out.won = true;
  out.seconds = 24.6f;
  out.totalLimit = 75;
  out.totalLeft = 50.4f;
  out.itemLimit = 20;
  out.itemLowest = 13.8f;
  EXPECT_EQ(out.line(), "level 07  won     24.6 s  margin total 67% item 69%");
  out.itemLowest = 1;
  EXPECT_EQ(out.outsideBand(), "clocks too tight");
  out.won = false;
  out.end = "fox";
  EXPECT_EQ(out.outsideBand(), "lost");
  EXPECT_NE(out.line().find("lost"), std::string::npos);
}

}  // namespace
