// The automatic player on a few shipped levels, through the real game
// screen: each is won within its clocks, with the clocks mattering, and a
// survival level is lost by a fox that never moves.
#include <gtest/gtest.h>

#include "autoplay/AutoPlayer.h"
#include "autoplay/GameRun.h"
#include "autoplay/LevelRun.h"
#include "game/GameBg.h"
#include "game/GameSprite.h"
#include "gamescreen/GameScreenFixture.h"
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

namespace {

// The whole game as a new player starts it: a fresh save, the language
// screen, home, the level list, level 1's tutorial and on by "next".
TEST(AutoplayGame, StartsFromTheFirstLaunchAndGoesOnThroughTheLevels) {
  testsupport::TempDir dir("kestrune-autoplay-game");
  RunOptions o;
  o.assetsDir = std::string(KESTRUNE_SOURCE_DIR) + "/assets";
  o.dataDir = dir.path();
  o.lastLevel = 3;
  for (engine::Size size : {engine::Size{800, 480}, engine::Size{1920, 1080}}) {
    SCOPED_TRACE(size.width);
    o.window = size;
    const GameOutcome game = playWholeGame(o, nullptr);
    EXPECT_EQ(game.stopped, "");
    ASSERT_EQ(game.levels.size(), 3u);
    for (const LevelOutcome& l : game.levels) EXPECT_TRUE(l.won) << l.line();
    EXPECT_FALSE(game.gameEnd);
  }
}

}  // namespace

namespace gamescreentest {
namespace {

// What the person profile sees: only actors inside the window and out of
// cover; the fast player sees them all.
class PersonSight : public GameScreenTest {};

TEST_F(PersonSight, SeesNoActorOutsideTheWindowOrHiddenInCover) {
  Level level;
  level.rootAttrs = R"(totalTime="120" itemTime="0" ducks="3")";
  level.rows = rulestest::openRows(30, 6);
  // In view, in view but to be hidden, far off to the right.
  level.actors = {R"(<fox pos="1,2"/>)", R"(<duck pos="4,2"/>)", R"(<duck pos="5,4"/>)", R"(<duck pos="28,3"/>)"};
  writeLevel(1, level.xml());
  ASSERT_NE(startGame(1), nullptr);
  std::vector<GameSprite*> ducks;
  for (engine::Ref* r : *control()->sprites()) {
    auto* actor = static_cast<GameSprite*>(r);
    if (actor->typeId() == GameSprite::kDuck) ducks.push_back(actor);
  }
  ASSERT_EQ(ducks.size(), 3u);
  ducks[1]->hidden(true);

  auto seenDucks = [&](bool person) {
    AutoPlayer player(layer);
    player.person(person, 1);
    player.think(0);
    std::vector<const engine::Node*> seen;
    for (const AutoPlayer::Seen& s : player.seenActors()) seen.push_back(s.node);
    return seen;
  };
  EXPECT_EQ(seenDucks(true), (std::vector<const engine::Node*>{ducks[0]}));
  EXPECT_EQ(seenDucks(false).size(), 3u);
}

// The fast player times a hunter's shots from what it is doing: the first
// comes at the end of its idle, the next one beat later (its shot, then an
// idle), each when the player said, seconds ahead.
class HunterClock : public GameScreenTest {};

TEST_F(HunterClock, ForeseesWhenAHunterThatSeesTheFoxFires) {
  Level level;
  level.rootAttrs = R"(totalTime="120" itemTime="0" hunters="1")";
  level.rows = rulestest::openRows(12, 6);
  level.actors = {R"(<fox pos="2,2" power="1"/>)", R"(<hunter pos="5,2" eye="400" power="3"/>)"};
  writeLevel(1, level.xml());
  ASSERT_NE(startGame(1), nullptr);
  AutoPlayer player(layer);
  float now = 0;
  auto foresee = [&] {
    player.think(now);
    for (const AutoPlayer::Seen& s : player.seenActors()) {
      if (s.type == GameSprite::kHunter && s.aimsAtFox) return now + s.shotIn;
    }
    return -1.0f;
  };
  auto frame = [&] {
    step();
    now += kFrame;
  };
  float first = -1;
  for (int i = 0; i < 300 && control()->bullets()->empty(); ++i) {
    if (first < 0 && i % 6 == 0) first = foresee();
    frame();
  }
  ASSERT_FALSE(control()->bullets()->empty());
  EXPECT_NEAR(now, first, 0.12f);

  // Out of the shot's way, still in sight: the next shot, foreseen at once.
  control()->fox()->setPosition(GameBg::getCenterCell(2, 4));
  frame();
  const float next = foresee();
  const float fired = now;
  for (int i = 0; i < 300 && !control()->bullets()->empty(); ++i) frame();
  for (int i = 0; i < 300 && control()->bullets()->empty(); ++i) frame();
  ASSERT_FALSE(control()->bullets()->empty());
  EXPECT_GT(now - fired, 1.0f) << "a beat, not the same shot";
  EXPECT_NEAR(now, next, 0.12f);
}

}  // namespace
}  // namespace gamescreentest
