// The top bar: which quotas and clocks it shows and where, what it counts,
// and the time warning.
#include "GameScreenFixture.h"
#include "game/HudLayout.h"
#include "game/LimitView.h"
#include "game/TargetView.h"
#include "ui/SpriteNum.h"
#include "ui/LabelBmEx.h"

namespace gamescreentest {
namespace {

// Rewrites the limits and quotas on a shipped level, starts it through the fixture, and reads the
// top bar's views back through `layer`. The level file has to be written before startGame, which
// loads it and points `scene` and `layer` at the new game, so views from an earlier start must be
// fetched again. Time moves in two ways: doUpdate ticks the controller by an exact amount, while
// stepFrames runs whole engine frames and so also plays the bar's colour actions. Changes made
// directly on the controller are followed by a tick or by refreshInfo before the bar is read.
class Hud : public GameScreenTest {
 protected:
  // A view's box in the window, its number included.
  static engine::Rect box(const engine::Node* view) {
    const engine::Rect own = view->boundingBox();
    // Only the width is replaced, because the gaps between neighbours must be measured from the
    // end of the number, not from the view's own box.
    return {own.origin, {hudViewWidth(view, 0), own.size.height}};
  }
};

TEST_F(Hud, QuotaViewsRunFromTheLeftInTypeOrder) {
  struct Case {
    const char* quotas;
    std::vector<int> types;
  } cases[] = {
      {R"(ducks="3")", {1}},
      {R"(rabbits="2" wolfs="1")", {2, 3}},
      {R"(ducks="1" bears="2" hunters="1")", {1, 4, 5}},
      {R"(ducks="5" rabbits="4" wolfs="2" bears="1" hunters="1")", {1, 2, 3, 4, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.quotas);
    writeLevel(3, shippedLevelWith(1, std::string(R"(totalTime="60" itemTime="30" )") + c.quotas));
    ASSERT_NE(startGame(3), nullptr);
    int shown = 0;
    // Asks for all five kinds, so a view for a kind without a quota raises the count; the loop
    // below then proves that the wanted ones are the ones present.
    for (int type = 1; type <= 5; ++type) shown += layer->targetView(type) != nullptr;
    EXPECT_EQ(shown, static_cast<int>(c.types.size()));
    float right = 0;  // each starts past the one before, on the bar's middle line
    for (int type : c.types) {
      TargetView* view = layer->targetView(type);
      ASSERT_NE(view, nullptr) << "type " << type;
      EXPECT_GT(box(view).minX(), right) << "type " << type;
      EXPECT_FLOAT_EQ(box(view).midY(), layer->topBar()->boundingBox().midY());
      right = box(view).maxX();
      EXPECT_EQ(view->targetVal(), control()->profile()->targetOf(type));
    }
    // The title stays clear of the last quota and inside the window.
    const engine::Rect title = layer->levelLabel()->boundingBox();
    // After the loop `right` is the end of the last quota. The title is bounded on the other side
    // by the item clock, which exists here because itemTime is 30 in these cases.
    EXPECT_GT(title.minX(), right);
    EXPECT_LE(title.maxX(), layer->itemTimeView()->boundingBox().minX());
  }
}

TEST_F(Hud, ClocksStandAtTheRightTheTotalOutermost) {
  struct Case {
    const char* limits;
    bool total, item;
  } cases[] = {
      {R"(totalTime="90" itemTime="30")", true, true},
      {R"(totalTime="90" itemTime="0")", true, false},
      {R"(totalTime="0" itemTime="30")", false, true},
  };
  const float W = ScreenSolution::windowSize().width;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limits);
    writeLevel(3, shippedLevelWith(1, std::string(c.limits) + R"( ducks="3")"));
    ASSERT_NE(startGame(3), nullptr);
    ASSERT_EQ(layer->totalTimeView() != nullptr, c.total);
    ASSERT_EQ(layer->itemTimeView() != nullptr, c.item);
    // A limit of 0 gives no view at all, so the item clock takes the outermost place when there is
    // no total clock.
    LimitView* outer = c.total ? layer->totalTimeView() : layer->itemTimeView();
    // The outer clock keeps room for one more digit before the window's edge.
    EXPECT_LE(box(outer).maxX(), W - ScreenSolution::sysMargin);
    EXPECT_GT(box(outer).maxX(), W * 0.85f);
    if (c.total && c.item) {
      EXPECT_LT(box(layer->itemTimeView()).maxX(), box(outer).minX());
    }
  }
}

TEST_F(Hud, WithoutATotalTimeLimitTheWarningRunsAllLevel) {
  writeLevel(3, shippedLevelWith(1, R"(totalTime="0" itemTime="60" ducks="3")"));
  ASSERT_NE(startGame(3), nullptr);
  // Sampled once a second, so a warning that played once and ended would fail at a later sample.
  // The item limit of 60 s leaves time for all five.
  for (int second = 0; second < 5; ++second) {
    stepFrames(60);
    EXPECT_GT(layer->topBar()->actionCount(), 0u) << "after " << second + 1 << " s";
  }
}

TEST_F(Hud, TheWarningStartsAtFifteenSecondsAndStopsWhenTimeIsAdded) {
  writeLevel(3, shippedLevelWith(1, R"(totalTime="16" itemTime="0" ducks="3")"));
  ASSERT_NE(startGame(3), nullptr);
  // 16 - 0.5 = 15.5 s keeps the bar still; the second half second reaches exactly 15, which
  // already counts as warning time.
  control()->doUpdate(0.5f);
  EXPECT_EQ(layer->topBar()->actionCount(), 0u) << "15.5 s left";
  control()->doUpdate(0.5f);
  EXPECT_GT(layer->topBar()->actionCount(), 0u) << "15 s left";
  stepFrames(18);  // 0.3 s to red
  const engine::Color3 red = layer->topBar()->color();
  EXPECT_GT(red.r, 200);
  EXPECT_EQ(red.g, 0);

  // refreshInfo makes the bar read the longer time at once, without a tick. Ending the action is
  // not enough: the bar must also return to black, or it would stay at whatever red it had
  // reached.
  ASSERT_TRUE(control()->setTimeExpand());
  layer->refreshInfo();
  EXPECT_EQ(layer->topBar()->actionCount(), 0u);
  EXPECT_EQ(layer->topBar()->color(), (engine::Color3{0, 0, 0}));
}

TEST_F(Hud, TheBarCountsCoinsQuotasAndSeconds) {
  writeLevel(3, shippedLevelWith(1, R"(totalTime="90" itemTime="40" ducks="3")"));
  ASSERT_NE(startGame(3), nullptr);
  EXPECT_EQ(layer->levelLabel()->string(), "Level 3");
  EXPECT_EQ(layer->coinsLabel()->string(), "0");
  control()->coins(725);
  // The counters are indexed by kind and hold what is still to be caught, so 2 means one of the
  // three ducks is gone.
  control()->countSprite()[1] = 2;
  control()->doUpdate(0.1f);
  EXPECT_EQ(layer->coinsLabel()->string(), "725");
  EXPECT_EQ(layer->targetView(1)->value(), 2);
  EXPECT_FLOAT_EQ(layer->totalTimeView()->value(), control()->downTotalTime());
  EXPECT_FLOAT_EQ(layer->itemTimeView()->value(), control()->downItemTime());
}

TEST_F(Hud, ChangesAfterQuietTicksStillReachTheBar) {
  writeLevel(3, shippedLevelWith(1, R"(totalTime="90" itemTime="40" ducks="3")"));
  AppCore::Setting.setCoins(0);
  ASSERT_NE(startGame(3), nullptr);
  // Five ticks leave 90 - 0.5 = 89.5 s. The digits drop the fraction and show 89, while value()
  // keeps it.
  for (int i = 0; i < 5; ++i) control()->doUpdate(0.1f);
  // The digits change once a second; the view keeps the exact time left.
  EXPECT_EQ(layer->totalTimeView()->numberRow()->num(), 89);
  EXPECT_FLOAT_EQ(layer->totalTimeView()->value(), control()->downTotalTime());
  control()->countSprite()[1] = 1;
  control()->doUpdate(0.1f);
  EXPECT_EQ(layer->targetView(1)->value(), 1);
  // Coins granted from outside the level during play reach the bar.
  AppCore::Setting.addCoins(40);
  control()->doUpdate(0.1f);
  EXPECT_EQ(control()->coins(), 40);
  EXPECT_EQ(layer->coinsLabel()->string(), "40");
  // These bring the total to nine ticks, 90 - 0.9 = 89.1, so the digits hold; two more give 88.9
  // and cross the whole second.
  for (int i = 0; i < 2; ++i) control()->doUpdate(0.1f);
  EXPECT_EQ(layer->totalTimeView()->numberRow()->num(), 89) << "89.1 s left";
  for (int i = 0; i < 2; ++i) control()->doUpdate(0.1f);
  EXPECT_EQ(layer->totalTimeView()->numberRow()->num(), 88) << "88.9 s left";
}

TEST_F(Hud, ReplayingBuildsOneBarNotTwo) {
  ASSERT_NE(startGame(2), nullptr);
  // Kept only to compare addresses; the reset may destroy the node, so it must not be dereferenced
  // afterwards.
  engine::ColorLayer* firstBar = layer->topBar();
  layer->resetGame();
  layer->resetGame();
  // Bars are counted among the layer's children because topBar() returns just one: if resets left
  // old bars behind, two of them would give three here.
  int bars = 0;
  for (engine::Node* child : layer->children()) bars += dynamic_cast<engine::ColorLayer*>(child) != nullptr;
  EXPECT_EQ(bars, 1);
  EXPECT_NE(layer->topBar(), firstBar);
}

}  // namespace
}  // namespace gamescreentest
