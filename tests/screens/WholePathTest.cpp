// A first run played with taps only: the language screen, home, the level
// list, level 1, pause, and back to the level list.
#include "ScreensFixture.h"
#include "gamescreen/TutorialManager.h"
#include "gamescreen/GameLayer.h"
#include "gamescreen/GameScene.h"
#include "gamescreen/PauseGameDialog.h"
#include "gamescreen/TutorialLayer.h"
#include "screens/HomeBgLayer.h"
#include "screens/HomeLayer.h"
#include "screens/HomeScene.h"
#include "screens/LanguageLayer.h"
#include "screens/LevelLayer.h"
#include "screens/LevelScene.h"
#include "ui/Button.h"
#include "ui/ViewPage.h"

class WholePathTest : public ScreensTest {
 protected:
  engine::Scene* scene() { return director().runningScene(); }
};

TEST_F(WholePathTest, FromTheLanguageScreenIntoLevelOneAndBackToTheList) {
  show(HomeScene::create());
  ASSERT_NE(find<LanguageLayer>(), nullptr);

  ASSERT_TRUE(press(82));  // English
  step();
  ASSERT_NE(find<HomeLayer>(), nullptr);
  stepFrames(5);
  ASSERT_EQ(dialog(), nullptr);  // nothing is offered on the first start

  ASSERT_TRUE(press(HomeLayer::kPlayTag));
  stepFrames(2);
  ASSERT_NE(dynamic_cast<LevelScene*>(scene()), nullptr);
  LevelLayer* levels = find<LevelLayer>();
  ASSERT_NE(levels, nullptr);

  std::vector<Button*> buttons;
  findAll<Button>(levels->pager(), buttons);
  Button* one = nullptr;
  for (Button* b : buttons)
    if (b->tag() == LevelLayer::kLevelTag && b->value() == 1) one = b;
  ASSERT_NE(one, nullptr);
  tap(one);
  stepFrames(2);
  auto* game = dynamic_cast<GameScene*>(scene());
  ASSERT_NE(game, nullptr);
  ASSERT_NE(game->gameLayer(), nullptr);
  EXPECT_EQ(game->gameLayer()->level(), 1);
  wait(0.5f);

  // Level 1 opens with its tutorial: a tap goes on from each message, and
  // each hand is followed by tapping where it points until the fox is there.
  for (int steps = 0; steps < 10; ++steps) {
    TutorialLayer* guide = find<TutorialLayer>();
    if (!guide) break;
    engine::Vec2 at{director().windowSize().width / 2, director().windowSize().height / 2};
    if (guide->hand() && guide->hand()->visible())
      at = guide->hand()->parent()->toWorld(guide->hand()->position());
    // Its box leaves the screen when the step is done (the next one may
    // take the same address, so the handle tells them apart).
    engine::WeakRef<TutorialLayer> shown(guide);
    tap(at);
    auto stillShown = [&shown] { return shown.get() && shown.get()->parent(); };
    for (int frame = 0; frame < 600 && stillShown(); ++frame) step();
    ASSERT_FALSE(stillShown()) << "the tutorial stayed at step " << steps;
  }
  ASSERT_EQ(find<TutorialLayer>(), nullptr);

  ASSERT_TRUE(press(GameLayer::kPauseTag));
  ASSERT_EQ(dialogTag(), GameLayer::kPauseDialog);
  ASSERT_TRUE(press(PauseGameDialog::kLevelsTag));
  stepFrames(2);
  EXPECT_NE(dynamic_cast<LevelScene*>(scene()), nullptr);
  EXPECT_NE(find<LevelLayer>(), nullptr);
}

TEST_F(WholePathTest, AnUnwinnableLevelLeadsToTheLevelListOverTheHomeLandscape) {
  quorvane::AppCore::Tutorials.release();
  setting().setCountOpen(3);
  core().firstView(false);
  GameScene* game = GameScene::create();
  ASSERT_NE(game, nullptr);
  ASSERT_TRUE(game->load(2));
  show(game);
  game->gameLayer()->showMsgGameInvalidDialog();
  ASSERT_EQ(dialogTag(), GameLayer::kGameInvalidDialog);
  ASSERT_TRUE(press(GameLayer::kInvalidLevelsTag));
  stepFrames(2);
  ASSERT_NE(dynamic_cast<HomeScene*>(scene()), nullptr);
  EXPECT_NE(find<LevelLayer>(), nullptr);
  EXPECT_NE(find<HomeBgLayer>(), nullptr);
  EXPECT_EQ(find<HomeLayer>(), nullptr);
  // Back from there goes to the home menu.
  back();
  stepFrames(2);
  EXPECT_NE(find<HomeLayer>(), nullptr);
}
