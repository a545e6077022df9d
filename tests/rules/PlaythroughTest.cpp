// The shipped levels played frame by frame with taps here and there: the
// rules hold together over thousands of ticks (and under the sanitizers).
#include "RulesFixture.h"

namespace rulestest {
namespace {

class Playthrough : public RulesTest {};

TEST_F(Playthrough, ShippedLevelsRunWithRandomTaps) {
  for (int number : {7, 24, 27}) {
    SCOPED_TRACE(number);
    GameControl* control = playWritten(number);
    ASSERT_NE(control, nullptr);
    ASSERT_NE(control->fox(), nullptr);
    std::vector<int> start(control->countSprite(), control->countSprite() + 6);
    for (int frame = 0; frame < 900 && layer_->ends.empty(); ++frame) {
      if (frame % 20 == 0 && control->fox()) {
        const PointF tap(static_cast<float>(quorvane::Utility::random(GameBg::Columns() * 80)),
                         static_cast<float>(quorvane::Utility::random(GameBg::Rows() * 80)));
        control->touched(&tap);
      }
      step();
    }
    EXPECT_LE(layer_->ends.size(), 1u);
    for (int t = 0; t < 6; ++t) EXPECT_LE(control->countSprite()[t], start[static_cast<size_t>(t)]);
    EXPECT_GT(layer_->refreshes, 0);
    layer_->removeFromParent();
  }
}

}  // namespace
}  // namespace rulestest
