// Taps that steer the fox, drags that do not, and the item buttons with
// their prices and the free-coins fallback.
#include "GameScreenFixture.h"
#include "game/GameSprite.h"

namespace gamescreentest {
namespace {

// Sends touches through the director to a game on an open 10 x 6 meadow, where nothing blocks the
// fox, and checks what reaches the controller: a run, a purchase or a pause. SetUp only writes the
// level; the tests start it themselves, so they can set saved coins or write another level first.
// Loops start a new game per case, which puts the fox back at rest and leaves no dialog open.
class Input : public GameScreenTest {
 protected:
  void SetUp() override {
    GameScreenTest::SetUp();
    writeLevel(1, openMeadow(R"(totalTime="120" itemTime="60" ducks="1")").xml());
  }
  bool foxRuns() const { return control()->fox()->status() == GameSprite::kStateRun; }
};

TEST_F(Input, OnlyAFingerThatMovedLessThanTwiceTheTapDistanceSteers) {
  const float limit = 2 * ScreenSolution::sysDTouch;
  struct Case {
    float moved;
    bool steers;
  } cases[] = {{0, true}, {limit - 1, true}, {limit, false}, {limit * 3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moved);
    ASSERT_NE(startGame(1), nullptr);
    const engine::Vec2 to = uiCell("4,2");
    // The finger lifts on the same cell in all cases and only the starting point shifts, so the
    // distance alone decides. A distance of exactly the limit no longer steers.
    drag({to.x - c.moved, to.y}, to);
    EXPECT_EQ(foxRuns(), c.steers);
  }
}

TEST_F(Input, ItemsCostTheirPriceOrOpenTheFreeCoinsDialog) {
  struct Case {
    int tag;
    long coins;
    bool bought;
    long left;
  } cases[] = {
      {GameLayer::kFastTag, 1999, false, 1999}, {GameLayer::kFastTag, 2000, true, 0},
      {GameLayer::kHiddenTag, 499, false, 499}, {GameLayer::kHiddenTag, 700, true, 200},
      {GameLayer::kTimeExpandTag, 999, false, 999}, {GameLayer::kTimeExpandTag, 1000, true, 0},
  };
  // Each item is tried one coin short of its price and with enough: hiding costs 500, so 499 is
  // refused and 700 leaves 200. A refusal takes nothing and pauses the level under the free-coins
  // dialog.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tag << " with " << c.coins);
    ASSERT_NE(startGame(1), nullptr);
    control()->coins(c.coins);
    const float runSpeed = control()->fox()->velocityRun();
    const float seconds = control()->downTotalTime();
    tap(findByTag(layer, c.tag));
    EXPECT_EQ(control()->coins(), c.left);
    EXPECT_EQ(dialogTag(), c.bought ? -1 : GameLayer::kGetCoinsDialog);
    EXPECT_EQ(control()->gameStatus(), c.bought ? GameControl::kPlaying : GameControl::kPaused);
    if (c.tag == GameLayer::kFastTag) {
      EXPECT_EQ(control()->fox()->velocityRun() > runSpeed, c.bought);
    }
    if (c.tag == GameLayer::kTimeExpandTag) {
      // A margin instead of an exact sum, because the clock may run during the tap's own steps.
      EXPECT_EQ(control()->downTotalTime() > seconds + 30, c.bought);
    }
  }
}

TEST_F(Input, CoinsGrantedByTheFreeCoinsDialogStayWithTheLevel) {
  AppCore::Setting.setCoins(100);
  ASSERT_NE(startGame(1), nullptr);
  tap(layer->fastButton());
  ASSERT_EQ(dialogTag(), GameLayer::kGetCoinsDialog);
  // Goes to the saved coins, not to the controller, which must still arrive at 100 + 2000 = 2100.
  AppCore::Setting.setCoins(AppCore::Setting.coins() + 2000);  // a reward while it is open
  stepFrames(10);
  tapDialogButton(111);
  EXPECT_EQ(dialog(), nullptr);
  EXPECT_EQ(control()->gameStatus(), GameControl::kPlaying);
  EXPECT_EQ(control()->coins(), 2100);

  // Now the fast item is affordable, and the level's end keeps the rest.
  tap(layer->fastButton());
  EXPECT_EQ(control()->coins(), 100);
  AppCore::Setting.setCoins(AppCore::Setting.coins() + 50);  // a late video reward
  // The level ends with 100 coins and 50 arrived in the save meanwhile. Storing just the level's
  // 100 would lose them; 150 keeps both.
  layer->levelUncompleted(1, control()->coins());
  EXPECT_EQ(AppCore::Setting.coins(), 150);
}

TEST_F(Input, AnItemWithNothingToActOnCostsNothing) {
  writeLevel(2, openMeadow(R"(totalTime="0" itemTime="0" ducks="1")").xml());
  ASSERT_NE(startGame(2), nullptr);
  control()->coins(5000);
  // Without a total limit there is no clock to extend, so nothing is charged although 5000 covers
  // the price of 1000.
  tap(layer->timeExpandButton());
  EXPECT_EQ(control()->coins(), 5000);
}

TEST_F(Input, ATapOnTheMapIsInMapCoordinates) {
  ASSERT_NE(startGame(1), nullptr);
  const engine::Vec2 target = uiCell("6,2");
  tap(target);
  ASSERT_TRUE(foxRuns());
  const std::vector<PointF>& path = control()->fox()->path();
  ASSERT_FALSE(path.empty());
  const engine::Vec2 origin = control()->position();
  // The path ends at the tapped point less the map's position in the window.
  EXPECT_EQ(path.back(), PointF(target.x - origin.x, target.y - origin.y));
}

}  // namespace
}  // namespace gamescreentest
