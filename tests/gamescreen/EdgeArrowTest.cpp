// The arrows at the window's edge: one per wanted kind with none in view,
// at the edge towards the nearest of that kind, gone once one is in view.
#include <cmath>

#include "GameScreenFixture.h"
#include "game/GameSprite.h"

namespace gamescreentest {
namespace {

class EdgeArrow : public GameScreenTest {};

TEST_F(EdgeArrow, PointsAtAWantedKindOutOfViewAndGoesWhenItComesIntoView) {
  // 40 x 6 cells: the ducks far to the right, the rabbit next to the fox.
  Level level;
  level.rootAttrs = R"(totalTime="120" itemTime="0" ducks="1" rabbits="1")";
  level.rows = rulestest::openRows(40, 6);
  level.actors = {R"(<fox pos="1,2"/>)", R"(<duck pos="36,2"/>)", R"(<duck pos="38,4"/>)", R"(<rabbit pos="3,2"/>)"};
  writeLevel(1, level.xml());
  ASSERT_NE(startGame(1), nullptr);
  engine::Node* duckArrow = layer->edgeArrow(GameSprite::kDuck);
  engine::Node* rabbitArrow = layer->edgeArrow(GameSprite::kRabbit);
  ASSERT_NE(duckArrow, nullptr);
  ASSERT_NE(rabbitArrow, nullptr);
  EXPECT_EQ(layer->edgeArrow(GameSprite::kWolf), nullptr) << "no quota, no arrow";
  EXPECT_TRUE(duckArrow->visible());
  EXPECT_FALSE(rabbitArrow->visible());

  // At the right edge, clear of the HUD band and the buttons, tip to the right.
  const engine::Vec2 at = duckArrow->position();
  EXPECT_GT(at.x, window().width * 0.8f);
  EXPECT_LT(at.x, window().width);
  for (const engine::Rect& covered : layer->coveredAreas()) EXPECT_FALSE(covered.contains(at));
  engine::Node* tip = duckArrow->childByTag(GameLayer::kArrowTipTag);
  ASSERT_NE(tip, nullptr);
  EXPECT_LT(std::abs(tip->rotation()), 45.0f);

  // The view over the ducks: the arrow goes.
  const quorvane::MatrixElement ducks = control()->convertUI2GL("36,2");
  control()->setViewCenter(control()->getCenterCell(&ducks));
  layer->refreshInfo();
  EXPECT_FALSE(duckArrow->visible());
}

}  // namespace
}  // namespace gamescreentest
