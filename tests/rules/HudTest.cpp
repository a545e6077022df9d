// The top bar's clock and quota views.
#include "RulesFixture.h"

#include "game/LimitView.h"
#include "game/TargetView.h"
#include "ui/SpriteNum.h"

namespace rulestest {
namespace {

// Checks the two counter views, one for seconds left and one for a quota. The tests make views
// directly with create(), without a level, set them through value() and read the digits back from
// numberRow(). The fixture must load the sprite sheets first, because create() returns null for an
// icon it cannot find.
class Hud : public RulesTest {};

TEST_F(Hud, AClockShowsWholeSecondsLeft) {
  LimitView* view = LimitView::create("iconTotalTime.psd", 90);
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->numberRow(), nullptr);
  EXPECT_EQ(view->numberRow()->num(), 90);
  EXPECT_FLOAT_EQ(view->limit(), 90);
  EXPECT_FLOAT_EQ(view->value(), 90);
  // The fraction is cut off, not rounded: 12.9 shows 12, while value() still returns 12.9.
  const float cases[][2] = {{12.9f, 12}, {0.4f, 0}, {0, 0}, {61, 61}};
  for (const auto& c : cases) {
    view->value(c[0]);
    EXPECT_FLOAT_EQ(view->value(), c[0]);
    EXPECT_EQ(view->numberRow()->num(), static_cast<int>(c[1])) << c[0];
  }
  // Beside the icon, about mid-height, at the standard scale.
  SpriteNum* number = view->numberRow();
  EXPECT_EQ(number->parent(), view);
  EXPECT_EQ(number->anchor(), PointF(0, 0.5f));
  EXPECT_EQ(number->position(), quorvane::ScreenSolution::getPointD2S(35, 17));
  EXPECT_FLOAT_EQ(number->scaleX(), quorvane::ScreenSolution::getScaleFitByStd());
}

TEST_F(Hud, AQuotaShowsItsTargetUntilTheFirstRealChange) {
  TargetView* view = TargetView::create("iconDuck.psd", 3);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->targetVal(), 3);
  EXPECT_EQ(view->value(), 0);
  EXPECT_EQ(view->numberRow()->num(), 3);
  struct Case {
    int set, stored, shown;
  } cases[] = {
      {0, 0, 3},   // equal to the stored 0: the target stays on show
      {3, 3, 3},
      {2, 2, 2},
      {-1, 2, 2},  // below zero changes nothing
      {0, 0, 0},
  };
  // Order matters, as the cases share one view: the first 0 equals the stored 0 and leaves 3 on
  // show, but the last 0 differs from the stored 2 and is shown.
  for (const Case& c : cases) {
    view->value(c.set);
    EXPECT_EQ(view->value(), c.stored) << c.set;
    EXPECT_EQ(view->numberRow()->num(), c.shown) << c.set;
  }
}

TEST_F(Hud, UnknownIconsMakeNoView) {
  EXPECT_EQ(LimitView::create("no_such_icon.psd", 10), nullptr);
  EXPECT_EQ(TargetView::create("no_such_icon.psd", 1), nullptr);
  EXPECT_EQ(LimitView::create(nullptr, 10), nullptr);
}

}  // namespace
}  // namespace rulestest
