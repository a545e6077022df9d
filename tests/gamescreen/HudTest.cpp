// The top bar: which quotas and clocks it shows and where, what it counts,
// and the time warning.
#include "GameScreenFixture.h"
#include "game/LimitView.h"
#include "game/TargetView.h"
#include "ui/LabelBmEx.h"

namespace gamescreentest {
namespace {

class Hud : public GameScreenTest {
 protected:
  static engine::Vec2 design(float x, float y, int flags) { return ScreenSolution::getPointByDesign(x, y, flags); }
  static constexpr int kLeftBottom = 9;
  static constexpr int kRightBottom = 3;
};

TEST_F(Hud, QuotaViewsStartAtThirtyAndStepSeventyInTypeOrder) {
  struct Case {
    const char* quotas;
    std::vector<std::pair<int, float>> views;  // type, design x
  } cases[] = {
      {R"(ducks="3")", {{1, 30}}},
      {R"(rabbits="2" wolfs="1")", {{2, 30}, {3, 100}}},
      {R"(ducks="1" bears="2" hunters="1")", {{1, 30}, {4, 100}, {5, 170}}},
      {R"(ducks="5" rabbits="4" wolfs="2" bears="1" hunters="1")", {{1, 30}, {2, 100}, {3, 170}, {4, 240}, {5, 310}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.quotas);
    writeLevel(3, shippedLevelWith(1, std::string(R"(totalTime="60" itemTime="0" )") + c.quotas));
    ASSERT_NE(startGame(3), nullptr);
    int shown = 0;
    for (int type = 1; type <= 5; ++type) shown += layer->targetView(type) != nullptr;
    EXPECT_EQ(shown, static_cast<int>(c.views.size()));
    for (const auto& [type, x] : c.views) {
      TargetView* view = layer->targetView(type);
      ASSERT_NE(view, nullptr) << "type " << type;
      EXPECT_EQ(view->position(), design(x, 460, kLeftBottom)) << "type " << type;
      EXPECT_EQ(view->targetVal(), control()->profile()->targetOf(type));
    }
  }
}

TEST_F(Hud, ClockViewsStandAt720And640) {
  struct Case {
    const char* limits;
    bool total;
    float itemX;  // 0: no item clock
  } cases[] = {
      {R"(totalTime="90" itemTime="30")", true, 640},
      {R"(totalTime="90" itemTime="0")", true, 0},
      {R"(totalTime="0" itemTime="30")", false, 720},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limits);
    writeLevel(3, shippedLevelWith(1, std::string(c.limits) + R"( ducks="3")"));
    ASSERT_NE(startGame(3), nullptr);
    ASSERT_EQ(layer->totalTimeView() != nullptr, c.total);
    if (c.total) {
      EXPECT_EQ(layer->totalTimeView()->position(), design(720, 460, kRightBottom));
    }
    ASSERT_EQ(layer->itemTimeView() != nullptr, c.itemX > 0);
    if (c.itemX > 0) {
      EXPECT_EQ(layer->itemTimeView()->position(), design(c.itemX, 460, kRightBottom));
    }
  }
}

TEST_F(Hud, WithoutATotalTimeLimitTheWarningRunsAllLevel) {
  writeLevel(3, shippedLevelWith(1, R"(totalTime="0" itemTime="60" ducks="3")"));
  ASSERT_NE(startGame(3), nullptr);
  for (int second = 0; second < 5; ++second) {
    stepFrames(60);
    EXPECT_GT(layer->topBar()->actionCount(), 0u) << "after " << second + 1 << " s";
  }
}

TEST_F(Hud, TheWarningStartsAtFifteenSecondsAndStopsWhenTimeIsAdded) {
  writeLevel(3, shippedLevelWith(1, R"(totalTime="16" itemTime="0" ducks="3")"));
  ASSERT_NE(startGame(3), nullptr);
  control()->doUpdate(0.5f);
  EXPECT_EQ(layer->topBar()->actionCount(), 0u) << "15.5 s left";
  control()->doUpdate(0.5f);
  EXPECT_GT(layer->topBar()->actionCount(), 0u) << "15 s left";
  stepFrames(18);  // 0.3 s to red
  const engine::Color3 red = layer->topBar()->color();
  EXPECT_GT(red.r, 200);
  EXPECT_EQ(red.g, 0);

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
  control()->countSprite()[1] = 2;
  control()->doUpdate(0.1f);
  EXPECT_EQ(layer->coinsLabel()->string(), "725");
  EXPECT_EQ(layer->targetView(1)->value(), 2);
  EXPECT_FLOAT_EQ(layer->totalTimeView()->value(), control()->downTotalTime());
  EXPECT_FLOAT_EQ(layer->itemTimeView()->value(), control()->downItemTime());
}

TEST_F(Hud, ReplayingBuildsOneBarNotTwo) {
  ASSERT_NE(startGame(2), nullptr);
  engine::ColorLayer* firstBar = layer->topBar();
  layer->resetGame();
  layer->resetGame();
  int bars = 0;
  for (engine::Node* child : layer->children()) bars += dynamic_cast<engine::ColorLayer*>(child) != nullptr;
  EXPECT_EQ(bars, 1);
  EXPECT_NE(layer->topBar(), firstBar);
}

}  // namespace
}  // namespace gamescreentest
