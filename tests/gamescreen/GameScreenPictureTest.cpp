// The game screen rendered on the surface backend and compared with
// committed pictures: level 1 in play, paused, and won. To renew a picture,
// delete it, run this test once, look at the new file and commit it if it
// shows the screen correctly.
#include <string>

#include "GameScreenFixture.h"
#include "support/PictureCheck.h"

namespace gamescreentest {
namespace {

class GameScreenPicture : public GameScreenTest,
                          public testing::WithParamInterface<engine::Size> {
 public:
  GameScreenPicture() : GameScreenTest(EngineBackend::Surface, GetParam()) {}

 protected:
  void expectPicture(const std::string& what, const std::string& shows) {
    const std::string name = quorvane::Utility::formatString(
        "%s_%dx%d.png", what.c_str(), static_cast<int>(window().width), static_cast<int>(window().height));
    const std::string shot = testsupport::tempFilePath("kestrune_" + name);
    ASSERT_TRUE(director().backend()->saveScreenshot(shot));
    testsupport::expectMatchesReference(shot, fixturesDir() + "/gamescreen/" + name, shows);
  }
};

TEST_P(GameScreenPicture, LevelOneInPlay) {
  ASSERT_NE(startGame(1), nullptr);
  stepFrames(60);
  expectPicture("level1", "level 1 in play under its top bar and four buttons");
}

TEST_P(GameScreenPicture, PauseDialog) {
  ASSERT_NE(startGame(1), nullptr);
  stepFrames(10);
  backKey();
  stepFrames(30);
  expectPicture("pause", "the pause panel against the left edge over level 1");
}

TEST_P(GameScreenPicture, LevelCompleteDialog) {
  // The clock of the reference picture, whatever level 1 is tuned to.
  writeLevel(1, shippedLevelWith(1, R"(totalTime="120" itemTime="0" ducks="3")"));
  ASSERT_NE(startGame(1), nullptr);
  stepFrames(10);
  control()->coins(1350);
  winLevel();
  stepFrames(150);  // slid in, score counted up
  expectPicture("levelcomplete", "the level-complete dialog with its score counted to the end");
}

INSTANTIATE_TEST_SUITE_P(Windows, GameScreenPicture,
                         testing::Values(engine::Size{800, 480}, engine::Size{1280, 720}),
                         [](const testing::TestParamInfo<engine::Size>& info) {
                           return quorvane::Utility::formatString("w%d", static_cast<int>(info.param.width));
                         });

}  // namespace
}  // namespace gamescreentest
