// --level N: the option itself, and the launch that goes from the loading
// scene straight into the level.
#include <gtest/gtest.h>

#include <string>

#include "app/CommandLine.h"
#include "core/AppDelegate.h"
#include "core/QuorvaneScene.h"
#include "core/ScreenSolution.h"
#include "engine/services/KeyValueStore.h"
#include "gamescreen/GameScene.h"
#include "support/EngineTest.h"
#include "support/PictureCheck.h"
#include "support/TempDir.h"

namespace {

TEST(LevelOption, TakesTheLevelsOneToTwentyEight) {
  struct Case {
    std::vector<std::string> args;
    // For a refused row this 0 is never compared, as the level is checked only when ok is set. In
    // the first row it is the real result: no option, no level.
    int level;
    bool ok;
  } cases[] = {
      {{}, 0, true},
      {{"--level", "1"}, 1, true},
      {{"--level=28"}, 28, true},
      {{"--level", "14", "--backend", "null"}, 14, true},
      {{"--level", "0"}, 0, false},
      {{"--level", "29"}, 0, false},
      {{"--level", "-3"}, 0, false},
      {{"--level", "7x"}, 0, false},
      {{"--level", " 7"}, 0, false},
      {{"--level", ""}, 0, false},
      {{"--level"}, 0, false},
      {{"--level", "99999999999999999999"}, 0, false},
  };
  // Besides the bounds 1 and 28, the rows pin that the whole value must be a number ("7x" and " 7"
  // are refused) and that one too large for 64 bits is an error, not a wrapped level.
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& a : c.args) shown += a + " ";
    SCOPED_TRACE(shown);
    const CommandLine cmd = parseCommandLine(c.args);
    EXPECT_EQ(cmd.error.empty(), c.ok) << cmd.error;
    if (c.ok) {
      EXPECT_EQ(cmd.level, c.level);
    }
    // Checked for accepted rows too, where the error is empty and the check holds trivially.
    EXPECT_EQ(cmd.error.find('\n'), std::string::npos) << "one line";
  }
  EXPECT_NE(std::string(commandLineUsage()).find("--level N"), std::string::npos);
}

class LevelLaunch : public EngineTest {
 public:
  // The fixture is given no backend, because the test runs an AppDelegate that gets its own
  // through the options.
  LevelLaunch() : EngineTest(EngineBackend::None) {}

 protected:
  void SetUp() override {
    EngineTest::SetUp();
    useAssets();
    ASSERT_FALSE(dir_.path().empty());
  }
  void TearDown() override {
    // These three are process-wide, so they are put back here, ahead of the base class, to keep
    // the launch from leaking into later tests.
    QuorvaneScene::nextScene(nullptr);
    engine::KeyValueStore::get().open("");
    quorvane::ScreenSolution::reset();
    EngineTest::TearDown();
  }
  testsupport::TempDir dir_{"kestrune-level-launch"};
};

TEST_F(LevelLaunch, LoadingHandsOverToTheLevel) {
  int made = 0;
  quorvane::ScreenSolution::reset();
  engine::KeyValueStore::get().open(dir_.file("kestrune.store"));
  engine::AppOptions options;
  options.backend = "surface";
  options.frames = 120;
  options.screenshot = dir_.file("level.png");
  // The factory counts its calls by reference: the level scene must be made exactly once in the
  // whole run, so made is declared before app.
  AppDelegate app([&made]() -> engine::Scene* {
    ++made;
    return GameScene::createForLevel(1);
  });
  ASSERT_EQ(app.run(options), 0);
  EXPECT_EQ(made, 1);

  // The round orange pause button in the lower-left corner, above its icon.
  testsupport::Picture picture;
  ASSERT_TRUE(testsupport::readPicture(options.screenshot, picture));
  // One pixel inside the button is sampled. Strong red, medium green and little blue make orange,
  // with bounds loose enough for shading.
  const engine::Color4 pause = picture.atWindow(45, 70);
  EXPECT_GT(pause.r, 200);
  EXPECT_GT(pause.g, 100);
  EXPECT_LT(pause.b, 100);
}

}  // namespace
