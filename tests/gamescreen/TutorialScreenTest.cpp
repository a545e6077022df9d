// Tutorial steps on the game screen: what each step lets through, how it
// moves on, the hand and where the text box goes.
#include "GameScreenFixture.h"
#include "engine/core/Director.h"
#include "game/GameSprite.h"
#include "gamescreen/TutorialLayer.h"
#include "gamescreen/TutorialModel.h"
#include "ui/LabelBmEx.h"

namespace gamescreentest {
namespace {

class TutorialScreen : public GameScreenTest {
 protected:
  void SetUp() override {
    GameScreenTest::SetUp();
    // The level is written before any test starts a game, and the tutorial's attr names the level
    // it belongs to. Level 1 gets one step of each kind, level 2 a lone cell step without text.
    writeLevel(1, openMeadow(R"(totalTime="120" itemTime="0" ducks="1")").xml());
    writeTutorial(R"(<tutorials>
      <tutorial name="game" action="open" attr="1">
        <step name="msg" text="tut1_welcome"/>
        <step name="game_mx" attr="3,2" text="tut1_tap"/>
        <step name="shop_item" attr="fast" text="tut3_fast"/>
      </tutorial>
      <tutorial name="game" action="open" attr="2">
        <step name="game_mx" attr="2,2"/>
      </tutorial>
    </tutorials>)");
  }

  std::string stepName() const {
    // There is no current step once a tutorial has ended, or in a level without one; the empty
    // name then matches no step.
    TutorialModel* step = AppCore::Tutorials.currentStep();
    return step ? step->name() : "";
  }
  bool foxRuns() const { return control()->fox()->status() == GameSprite::kStateRun; }
  // Which of pause, fast, hidden and time expand are enabled.
  std::vector<bool> enabledButtons() const {
    return {layer->pauseButton()->enabled(), layer->fastButton()->enabled(),
            layer->hiddenButton()->enabled(), layer->timeExpandButton()->enabled()};
  }
};

// One run through all three step kinds in order. Each stage relies on the state the previous one
// left, which is why the step name is asserted before going on.
TEST_F(TutorialScreen, AMessageATapOnACellAndAFreeItem) {
  ASSERT_NE(startGame(1), nullptr);
  const std::vector<bool> none{false, false, false, false};
  const std::vector<bool> all{true, true, true, true};

  // A message in the top-right corner, no hand, every button off.
  ASSERT_EQ(stepName(), "msg");
  ASSERT_NE(layer->tutorialLayer(), nullptr);
  EXPECT_EQ(layer->tutorialLayer()->hand(), nullptr);
  ASSERT_NE(layer->tutorialLayer()->box(), nullptr);
  EXPECT_EQ(enabledButtons(), none);
  // Read once and used twice: the clock must equal it exactly while the message stands, and be
  // below it after the tutorial has ended.
  const float seconds = control()->downTotalTime();
  stepFrames(30);
  EXPECT_EQ(control()->downTotalTime(), seconds) << "the clocks stand still";

  // Any tap on the game area dismisses it without steering.
  tap(uiCell("5,4"));
  ASSERT_EQ(stepName(), "game_mx");
  EXPECT_FALSE(foxRuns());
  ASSERT_NE(layer->tutorialLayer()->hand(), nullptr);
  EXPECT_EQ(layer->tutorialLayer()->hand()->position(), uiCell("3,2"));
  EXPECT_EQ(enabledButtons(), none);

  // Only the named cell steers.
  tap(uiCell("5,2"));
  EXPECT_FALSE(foxRuns());
  tap(uiCell("3,2"));
  EXPECT_TRUE(foxRuns());
  // The step moves on when the fox gets to the cell, not on the tap. The loop stops at that frame,
  // and the limit of 120 turns a fox that never arrives into a failed assert below, not an endless
  // test.
  for (int i = 0; i < 120 && stepName() == "game_mx"; ++i) step();
  ASSERT_EQ(stepName(), "shop_item");
  // Step attributes and uiCell use the screen's cell notation, so "3,2" is converted before it is
  // compared with the fox's place in the matrix.
  EXPECT_EQ(control()->getFoxInMatrix(), control()->convertUI2GL("3,2"));

  // The hand points at the fast button, the one button on.
  ASSERT_NE(layer->tutorialLayer()->hand(), nullptr);
  EXPECT_EQ(layer->tutorialLayer()->hand()->position(), layer->fastButton()->position());
  EXPECT_EQ(enabledButtons(), (std::vector<bool>{false, true, false, false}));
  tap(layer->pauseButton());
  EXPECT_EQ(dialog(), nullptr) << "pause is off";
  stepFrames(30);  // the fox reaches the middle of the cell
  ASSERT_FALSE(foxRuns());
  // The fox has to be at rest before this tap. It is still running when the step changes, and that
  // would look like a steered fox.
  tap(uiCell("0,0"));
  EXPECT_FALSE(foxRuns()) << "the map is closed while an item is asked for";

  // Pressing it gives the item for nothing and ends the tutorial.
  const float runSpeed = control()->fox()->velocityRun();
  tap(layer->fastButton());
  EXPECT_GT(control()->fox()->velocityRun(), runSpeed);
  EXPECT_EQ(control()->coins(), 0);
  EXPECT_EQ(AppCore::Tutorials.current(), nullptr);
  EXPECT_EQ(layer->tutorialLayer(), nullptr);
  EXPECT_EQ(enabledButtons(), all);
  stepFrames(12);
  EXPECT_LT(control()->downTotalTime(), seconds) << "the clocks run again";
}

TEST_F(TutorialScreen, LoadingTheLevelAgainRestartsItsTutorial) {
  ASSERT_NE(startGame(1), nullptr);
  // Moves on to the second step, so that a restart can be told from a tutorial that simply carried
  // on.
  tap(uiCell("5,4"));
  ASSERT_EQ(stepName(), "game_mx");
  layer->resetGame();
  EXPECT_EQ(stepName(), "msg");
  ASSERT_NE(layer->tutorialLayer(), nullptr);
  int layers = 0;
  // Each child that is a TutorialLayer adds 1. A total of 1 means the reload removed the old layer
  // before it showed the new one.
  for (engine::Node* child : layer->children()) layers += dynamic_cast<TutorialLayer*>(child) != nullptr;
  EXPECT_EQ(layers, 1);
}

TEST_F(TutorialScreen, AStepWithoutTextShowsOnlyTheHand) {
  writeLevel(2, openMeadow(R"(totalTime="120" itemTime="0" ducks="1")").xml());
  ASSERT_NE(startGame(2), nullptr);
  TutorialLayer* shown = layer->tutorialLayer();
  ASSERT_NE(shown, nullptr);
  EXPECT_NE(shown->hand(), nullptr);
  EXPECT_EQ(shown->box(), nullptr);
}

TEST_F(TutorialScreen, ALevelWithoutATutorialShowsNone) {
  // Level 3 is not named in the tutorial file written by SetUp.
  writeLevel(3, openMeadow(R"(totalTime="120" itemTime="0" ducks="1")").xml());
  ASSERT_NE(startGame(3), nullptr);
  EXPECT_EQ(layer->tutorialLayer(), nullptr);
  EXPECT_EQ(AppCore::Tutorials.current(), nullptr);
  EXPECT_EQ(enabledButtons(), (std::vector<bool>{true, true, true, true}));
}

// These tests need no level: they create the layer themselves and drive it through setInfo.
class TutorialBox : public GameScreenTest {};

TEST_F(TutorialBox, TheBoxTakesTheCornerAwayFromTheHand) {
  const float W = 800, H = 480;
  // The margin is scaled from design units like the box itself, so the expected corners follow the
  // screen scale. The hand's quadrant decides the corner: (700, 400) is right of 400 and above
  // 240, so the box goes to the lower left at (m, m).
  const float m = ScreenSolution::getHeightByDesign(50);
  struct Case {
    PointF hand;
    engine::Vec2 anchor;
    engine::Vec2 position;
  } cases[] = {
      {{100, 100}, {1, 1}, {W - m, H - m}},  // lower left: top right
      {{700, 400}, {0, 0}, {m, m}},          // upper right: lower left
      {{700, 100}, {0, 1}, {m, H - m}},      // lower right: top left
      {{100, 400}, {1, 0}, {W - m, m}},      // upper left: lower right
      {{0, 0}, {1, 1}, {W - m, H - m}},      // no hand: top right
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hand.x << "," << c.hand.y);
    TutorialLayer* shown = TutorialLayer::create();
    ASSERT_NE(shown, nullptr);
    shown->setInfo("tut1_welcome", c.hand);
    ASSERT_NE(shown->box(), nullptr);
    EXPECT_EQ(shown->box()->anchor(), c.anchor);
    EXPECT_EQ(shown->box()->position(), c.position);
    EXPECT_EQ(shown->box()->contentSize(), ScreenSolution::getSizeFitByDesign(400, 160));
    // The point (0, 0) stands for no hand, so one non-zero coordinate is enough for a hand to
    // appear.
    EXPECT_EQ(shown->hand() != nullptr, c.hand.x != 0 || c.hand.y != 0);
    ASSERT_NE(shown->label(), nullptr);
    EXPECT_EQ(shown->label()->string(), AppCore::Language.getItem("tut1_welcome"));
  }
}

TEST_F(TutorialBox, TheHandShrinksAndFadesInEveryHalfSecond) {
  // The layer goes into an otherwise empty scene that the director runs, so that step() advances
  // the hand's animation.
  SceneEx* bare = SceneEx::create();
  director().runScene(bare);
  TutorialLayer* shown = TutorialLayer::create();
  bare->add(shown);
  shown->setInfo("", {300, 200});
  EXPECT_EQ(shown->box(), nullptr);
  engine::Sprite* hand = shown->hand();
  ASSERT_NE(hand, nullptr);
  EXPECT_FLOAT_EQ(hand->scaleX(), TutorialLayer::kHandStartScale);
  EXPECT_EQ(hand->opacity(), 0);
  // Halfway through the cycle the hand must be smaller and more visible than at the start; the
  // exact curve is left open.
  step(0.25f);
  EXPECT_LT(hand->scaleX(), TutorialLayer::kHandStartScale);
  EXPECT_GT(hand->opacity(), 0);
  step(0.25f);
  // Two steps of 0.25 s end the cycle, and this extra millisecond carries it into the next. The
  // values are then close to the start but not equal to it, hence the tolerances.
  step(0.001f);
  EXPECT_NEAR(hand->scaleX(), TutorialLayer::kHandStartScale, 0.01) << "a new cycle begins";
  EXPECT_LT(hand->opacity(), 20);
  // Moving the hand has to work while its animation is running.
  shown->updateHandPosition({50, 60});
  EXPECT_EQ(hand->position(), (engine::Vec2{50, 60}));
}

}  // namespace
}  // namespace gamescreentest
