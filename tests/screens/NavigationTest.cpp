// Screens ask navigation for the next place instead of making its scene: with
// a stand-in navigator in, each way out is asked for by name and the running
// scene stays.
#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "gamescreen/GameLayer.h"
#include "gamescreen/GameScene.h"
#include "navigation/Navigation.h"
#include "screens/HomeLayer.h"
#include "screens/HomeScene.h"
#include "screens/LevelLayer.h"
#include "screens/LevelScene.h"
#include "ui/Button.h"

namespace {

// A recording navigator takes the place of the game's routes, so a test can see where a screen
// wants to go without going there. NavigationTest installs it once the base fixture is up, and
// each request adds one string to a shared list while the running scene stays. The first test
// leaves three screens in turn and compares the whole list, so order and surplus requests count
// too. The second takes the recorder out and expects a real game scene.
class Recorder : public navigation::Navigator {
 public:
  void home() override { asked.push_back("home"); }
  void levelList() override { asked.push_back("levels"); }
  void homeLevels() override { asked.push_back("home levels"); }
  void playLevel(int level) override { asked.push_back("level " + std::to_string(level)); }
  std::vector<std::string> asked;
};

}  // namespace

class NavigationTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    navigation::set(&recorder_);
  }
  void TearDown() override {
    // navigation holds a bare pointer to a member of this fixture, so it must be cleared before
    // the fixture is destroyed.
    navigation::set(nullptr);
    ScreensTest::TearDown();
  }
  const std::vector<std::string>& asked() const { return recorder_.asked; }

  Recorder recorder_;
};

TEST_F(NavigationTest, EachScreenAsksForItsPlaceByName) {
  // Past the first launch (which asks for the language) and today's award.
  setting().setCountOpen(5);
  setting().setRateApp(1);
  awardDue(false);
  engine::Scene* home = show(HomeScene::create());
  ASSERT_TRUE(press(HomeLayer::kPlayTag));
  stepFrames(2);
  EXPECT_EQ(director().runningScene(), home);

  show(LevelScene::create());
  std::vector<Button*> buttons;
  findAll<Button>(find<LevelLayer>(), buttons);
  Button* first = nullptr;
  for (Button* b : buttons)
    if (b->tag() == LevelLayer::kLevelTag && b->value() == 1) first = b;
  ASSERT_NE(first, nullptr);
  tap(first);
  stepFrames(2);
  // The recorder made no game scene for the tap, so the level list is still running and receives
  // the back key.
  back();
  stepFrames(2);

  GameScene* game = show(GameScene::createForLevel(1));
  ASSERT_NE(game, nullptr);
  game->gameLayer()->showMsgGameInvalidDialog();
  ASSERT_TRUE(press(GameLayer::kInvalidLevelsTag));
  stepFrames(2);
  EXPECT_EQ(director().runningScene(), game);

  EXPECT_EQ(asked(), (std::vector<std::string>{"levels", "level 1", "home", "home levels"}));
}

TEST_F(NavigationTest, WithoutAStandInTheGameRoutesMakeTheScene) {
  navigation::set(nullptr);
  show(LevelScene::create());
  navigation::playLevel(1);
  stepFrames(2);
  EXPECT_NE(dynamic_cast<GameScene*>(director().runningScene()), nullptr);
  // An empty list shows that the request went past the recorder, which still exists.
  EXPECT_TRUE(asked().empty());
}
