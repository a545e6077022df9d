// The level list: the unlock rule, a tap versus a swipe, the page
// backgrounds and the free-coins dialog.
#include "ScreensFixture.h"
#include "dialogs/GetCoinsOptionDialog.h"
#include "gamescreen/GameScene.h"
#include "screens/HomeScene.h"
#include "screens/LevelLayer.h"
#include "screens/LevelScene.h"
#include "ui/Button.h"
#include "ui/SpriteNum.h"
#include "ui/ViewPage.h"

using quorvane::ScreenSolution;

// These tests run the level list inside a real LevelScene and check it from the outside.
// openLevels stores the player's progress, shows the scene and hands back its layer, and
// levelButton then picks out one level. Input goes in as a tap, a drag, a pressed tag or single
// touch calls, and the frames stepped afterwards let the layer and the director react. The results
// are read from the buttons, the pager, the page backgrounds, the dialogs and the running scene.
class LevelTest : public ScreensTest {
 protected:
  // The check is EXPECT, not ASSERT, because gtest's ASSERT macros work only in functions
  // returning void. A missing layer is recorded as a failure and null is returned.
  LevelLayer* openLevels(int completed) {
    completeLevels(completed);
    show(LevelScene::create());
    LevelLayer* layer = find<LevelLayer>();
    EXPECT_NE(layer, nullptr);
    return layer;
  }
  // The level buttons share one tag, so the value tells them apart. Null means the pager holds no
  // button for that level.
  Button* levelButton(LevelLayer* layer, int level) {
    std::vector<Button*> buttons;
    findAll<Button>(layer->pager(), buttons);
    for (Button* b : buttons)
      if (b->tag() == LevelLayer::kLevelTag && b->value() == level) return b;
    return nullptr;
  }
  // Null while a scene of another type runs, so it doubles as the answer to whether a level has
  // started.
  GameScene* gameStarted() { return dynamic_cast<GameScene*>(director().runningScene()); }
};

TEST_F(LevelTest, OnePageOfLevelsThenThreeComingSoon) {
  LevelLayer* layer = openLevels(0);
  EXPECT_EQ(layer->pager()->getPages()->count(), 4u);
  EXPECT_EQ(layer->levelMenus()->count(), 1u);
  EXPECT_EQ(layer->pageBackgrounds()->count(), 4u);
  // Left to right, top row first, every button inside the page (the panel
  // of the background).
  const engine::Size page = levelButton(layer, 1)->parent()->parent()->contentSize();
  // Levels 1 and 7 end the same row and 8 starts the next, so a row holds seven. The y axis points
  // up, which makes a lower row the smaller y.
  const engine::Vec2 first = levelButton(layer, 1)->position();
  EXPECT_EQ(levelButton(layer, 7)->y(), first.y);
  EXPECT_GT(levelButton(layer, 7)->x(), first.x);
  EXPECT_LT(levelButton(layer, 8)->y(), first.y);
  EXPECT_EQ(levelButton(layer, 8)->x(), first.x);
  // The four corners of the grid: with seven to a row, 22 (3 * 7 + 1) and 28 are the ends of the
  // fourth row.
  for (int level : {1, 7, 22, 28}) {
    const engine::Rect box = levelButton(layer, level)->boundingBox();
    EXPECT_GE(box.minX(), 0) << level;
    EXPECT_GE(box.minY(), 0) << level;
    EXPECT_LE(box.maxX(), page.width) << level;
    EXPECT_LE(box.maxY(), page.height) << level;
  }
  EXPECT_EQ(quorvane::AppCore::Sound.bgTrack(), "sound/bg.mp3");
}

TEST_F(LevelTest, NumbersUpToTheNextLevelLocksAfter) {
  // One level past the completed ones is playable: with 5 done, 1 to 6 show numbers and 7 onwards
  // are locked.
  struct Case {
    int completed;
    int lastPlayable;
  } cases[] = {{0, 1}, {5, 6}, {27, 28}};
  for (const Case& c : cases) {
    LevelLayer* layer = openLevels(c.completed);
    for (int level = 1; level <= LevelLayer::kLevelCount; ++level) {
      Button* b = levelButton(layer, level);
      ASSERT_NE(b, nullptr) << level;
      const bool number = find<SpriteNum>(b) != nullptr;
      EXPECT_EQ(number, level <= c.lastPlayable) << c.completed << " done, level " << level;
      const engine::Color3 shade = b->children()[0]->color();  // the round frame
      // The frame must have the locked tint exactly when there is no number. Red and green are
      // compared, blue is not.
      EXPECT_EQ(shade.r == LevelLayer::kLockedTint.r && shade.g == LevelLayer::kLockedTint.g, !number)
          << "locked levels are grey, level " << level;
      if (number) {
        EXPECT_EQ(find<SpriteNum>(b)->num(), level);
      }
    }
  }
}

TEST_F(LevelTest, TappingALockedLevelDoesNothing) {
  LevelLayer* layer = openLevels(0);
  tap(levelButton(layer, 2));
  // The same two frames as in the test where a level starts, so null below means no start and not
  // too early a look.
  stepFrames(2);
  EXPECT_EQ(gameStarted(), nullptr);
  EXPECT_EQ(find<LevelLayer>(), layer);
}

TEST_F(LevelTest, AFingerMovingEightUnitsStillStartsTheLevel) {
  LevelLayer* layer = openLevels(0);
  const engine::Vec2 at = centreOf(levelButton(layer, 1));
  // The distance is in design units, so it is scaled to the window before it is added to a touch
  // position.
  const float unit = ScreenSolution::getScaleFitByDesign();
  drag(at, at + engine::Vec2{8 * unit, 0}, 4);
  stepFrames(2);
  ASSERT_NE(gameStarted(), nullptr);
}

TEST_F(LevelTest, AFingerMovingTwelveUnitsDragsThePagesInstead) {
  LevelLayer* layer = openLevels(0);
  Button* one = levelButton(layer, 1);
  const engine::Vec2 at = centreOf(one);
  auto* page = static_cast<engine::Node*>(layer->pager()->getPages()->at(0));
  const float pageX = page->x();

  // Touches are sent singly here so that the button and the page can be read between two moves.
  director().touchBegan(at);
  step();
  EXPECT_EQ(layer->pressedMenu(), 0);
  EXPECT_TRUE(one->isSelected());
  // Below the threshold the pages stay put.
  director().touchMoved(at + engine::Vec2{-6, 0});
  step();
  EXPECT_EQ(page->x(), pageX);
  EXPECT_TRUE(one->isSelected());
  // Past it the button lets go and the pages follow only from there on.
  director().touchMoved(at + engine::Vec2{-12, 0});
  step();
  EXPECT_FALSE(one->isSelected());
  EXPECT_EQ(layer->pressedMenu(), -1);
  // The finger is at -12, but the pages count from -6, its last place below the threshold: -12 + 6
  // = -6.
  EXPECT_FLOAT_EQ(page->x(), pageX - 6);
  director().touchEnded(at + engine::Vec2{-12, 0});
  stepFrames(20);
  EXPECT_EQ(gameStarted(), nullptr);
  EXPECT_FLOAT_EQ(page->x(), pageX);  // snapped back to the centre
}

TEST_F(LevelTest, BackgroundsZoomAndFadeAsTheirPageSlidesAway) {
  LevelLayer* layer = openLevels(0);
  ViewPage* pager = layer->pager();
  engine::RefArray* bgs = layer->pageBackgrounds();
  auto bg = [bgs](size_t i) { return static_cast<engine::Node*>(bgs->at(i)); };
  const float s = ScreenSolution::getScaleFillByDesign();
  const float w = pager->contentSize().width;

  // A quarter of the way to the first coming-soon page.
  pager->move(-w / 4, 0);
  // At a quarter page the scale is 1 + 0.3 * 0.25 = 1.075 times the fill scale, and the opacity
  // 0.75 * 254 = 190.5 is cut to 190.
  EXPECT_NEAR(bg(0)->scaleX(), s * (1 + 0.3f * 0.25f), 1e-4f);
  EXPECT_EQ(bg(0)->opacity(), static_cast<uint8_t>(0.75f * 254));
  EXPECT_TRUE(bg(0)->visible());
  EXPECT_TRUE(bg(1)->visible());
  EXPECT_FLOAT_EQ(bg(1)->scaleX(), s);
  EXPECT_EQ(bg(1)->opacity(), 254);
  EXPECT_FALSE(bg(2)->visible());

  // A full page width away the first background is gone.
  pager->move(-3 * w / 4, 0);
  EXPECT_FALSE(bg(0)->visible());
  EXPECT_EQ(bg(0)->opacity(), 0);
  EXPECT_FLOAT_EQ(bg(0)->scaleX(), 1.3f * s);
  EXPECT_TRUE(bg(1)->visible());
  EXPECT_EQ(bg(1)->opacity(), 254);

  // The last page's background never fades: it is the bottom one.
  pager->move(-2.5f * w, 0);
  // Moves add up: -w/4, -3w/4 and -2.5w make -3.5w, half a page beyond the last of the four pages.
  EXPECT_TRUE(bg(3)->visible());
  EXPECT_EQ(bg(3)->opacity(), 255);
  EXPECT_FLOAT_EQ(bg(3)->scaleX(), s);
}

TEST_F(LevelTest, BackGoesHomeAndClosesTheFreeCoinsDialogFirst) {
  LevelLayer* layer = openLevels(0);
  setting().setCoins(10);
  ASSERT_TRUE(press(LevelLayer::kGetCoinsTag));
  ASSERT_EQ(dialogTag(), LevelLayer::kGetCoinsDialog);
  layer->showGetCoinsDialog();  // nothing over an open dialog
  EXPECT_EQ(running()->dialogCount(), 1u);
  ASSERT_TRUE(press(GetCoinsOptionDialog::kFacebookTag));
  back();
  EXPECT_EQ(dialog(), nullptr);
  // The Facebook row pays 300 on top of the 10 coins set above, and the badge shows the sum after
  // the dialog has closed.
  EXPECT_EQ(find<SpriteNum>(layer->coinBadge())->num(), 310);
  EXPECT_EQ(find<LevelLayer>(), layer);  // still on the level list

  ASSERT_TRUE(press(LevelLayer::kBackTag));
  stepFrames(2);
  EXPECT_NE(dynamic_cast<HomeScene*>(director().runningScene()), nullptr);
}
