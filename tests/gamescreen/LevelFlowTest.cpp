// Over a level: what is stored when it ends, the result dialogs and where
// their buttons lead, pausing by key and by the app going away.
#include "GameScreenFixture.h"
#include "core/DeploymentSettings.h"
#include "core/LevelModel.h"
#include "device/DesktopOs.h"
#include "game/GameSprite.h"
#include "gamescreen/GameEndDialog.h"
#include "gamescreen/HighScoreOptionDialog.h"
#include "gamescreen/LevelCompleteDialog.h"
#include "gamescreen/LevelUncompleteDialog.h"
#include "gamescreen/PauseGameDialog.h"
#include "gamescreen/PostHighScoreDialog.h"

namespace gamescreentest {
namespace {

// The fixture supplies scene, layer, control() and dialog(); this class adds only the check that
// play has handed over to another screen.
class LevelFlow : public GameScreenTest {
 protected:
  // Another screen runs now (the levels, or home).
  bool leftTheGame() {
    // The last test is needed because a different GameScene would also differ from scene: a game
    // restarted in a fresh scene does not count as having left.
    engine::Scene* running = director().runningScene();
    return running && running != scene && !dynamic_cast<GameScene*>(running);
  }
};

// The same level is won twice. The first win must add the bonus to the coins and store the sum as
// the level's score; the second must leave both figures as they were.
TEST_F(LevelFlow, AFirstWinPaysTheTimeBonusAndAReplayDoesNot) {
  writeLevel(1, shippedLevelWith(1, R"(totalTime="43" itemTime="0" ducks="3")"));
  ASSERT_NE(startGame(1), nullptr);
  // Three ticks of 0.1 s take the clock from 43 to 42.7. The tolerance below allows for float
  // rounding in the repeated subtraction.
  for (int i = 0; i < 3; ++i) control()->doUpdate(0.1f);
  EXPECT_NEAR(control()->downTotalTime(), 42.7f, 1e-4);
  // Set before the win so that the stored total shows both parts: 1350 collected plus 213 bonus
  // gives 1563.
  control()->coins(1350);
  winLevel();

  // 42.7 s left pays 213 coins.
  EXPECT_EQ(AppCore::Setting.coins(), 1563);
  LevelModel* record = AppCore::Setting.getLevelModel(1);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->score(), 1563);
  ASSERT_EQ(dialogTag(), GameLayer::kLevelCompleteDialog);
  auto* complete = dynamic_cast<LevelCompleteDialog*>(dialog());
  ASSERT_NE(complete, nullptr);
  EXPECT_EQ(complete->bonus(), 213);
  EXPECT_EQ(complete->score(), 1563);
  EXPECT_EQ(control()->gameStatus(), GameControl::kStopped);

  // Play again: the level starts from the stored 1563 and pays no bonus.
  stepFrames(10);
  // Kept only to compare addresses: a replay must build another controller, not rewind this one.
  GameControl* first = control();
  tapDialogButton(LevelCompleteDialog::kReplayTag);
  ASSERT_NE(control(), first);
  EXPECT_EQ(dialog(), nullptr);
  EXPECT_EQ(control()->coins(), 1563);
  winLevel();
  complete = dynamic_cast<LevelCompleteDialog*>(dialog());
  ASSERT_NE(complete, nullptr);
  EXPECT_EQ(complete->bonus(), 0);
  // With a bonus of 0 the total stays at 1563. Paying the bonus again, or adding the starting
  // coins to the stored ones, would show here.
  EXPECT_EQ(AppCore::Setting.coins(), 1563);
  EXPECT_EQ(AppCore::Setting.getLevelModel(1)->score(), 1563);
}

TEST_F(LevelFlow, ALostLevelStoresItsCoinsAndASecondEndIsIgnored) {
  ASSERT_NE(startGame(2), nullptr);
  control()->coins(420);
  // The layer is told of the end directly, with the coin total as an argument. The second call
  // carries 9999, so if it got through it would show in the stored coins, in a level record or as
  // a second dialog.
  layer->levelUncompleted(2, 420);
  layer->levelCompleted(2, 9999);  // the same controller again
  EXPECT_EQ(scene->dialogCount(), 1u);
  EXPECT_EQ(dialogTag(), GameLayer::kLevelUncompleteDialog);
  EXPECT_EQ(AppCore::Setting.coins(), 420);
  // A loss stores coins but leaves no record for the level, whereas the win in the test above
  // leaves one holding its score.
  EXPECT_EQ(AppCore::Setting.getLevelModel(2), nullptr);

  stepFrames(10);
  tapDialogButton(LevelUncompleteDialog::kLevelsTag);
  // One more frame runs between the tap and the look at the running scene.
  step();
  EXPECT_TRUE(leftTheGame());
}

TEST_F(LevelFlow, NextLevelAfterTheLastShowsTheGameEnd) {
  // Starting one level before the last covers both outcomes of the same button: from 27 it loads
  // 28, from 28 it opens the end dialog.
  ASSERT_NE(startGame(27), nullptr);
  winLevel();
  stepFrames(10);
  tapDialogButton(LevelCompleteDialog::kNextTag);
  EXPECT_EQ(layer->level(), 28);
  EXPECT_EQ(control()->gameStatus(), GameControl::kPlaying);

  winLevel();
  stepFrames(10);
  // Taken before the tap so the check below can tell that the level stayed loaded. The level
  // number alone would miss a reload of 28.
  GameControl* last = control();
  tapDialogButton(LevelCompleteDialog::kNextTag);
  EXPECT_EQ(dialogTag(), GameLayer::kGameEndDialog);
  EXPECT_EQ(layer->level(), 28);
  EXPECT_EQ(control(), last) << "no level 29 is loaded";

  // The web page opens the maker's page and leaves the dialog open; the
  // level list leaves the game.
  auto& deployment = quorvane::DeploymentSettings::shared();
  // Loaded here because the expected address is read from these settings further down.
  ASSERT_TRUE(deployment.loadAsset());
  const std::string opened = dir().file("opened.txt");
  // With sh -c, the first argument after the script becomes $0. The address added to this command
  // therefore lands in $0, and printf writes it to the file in place of opening a browser.
  os::DesktopOs::setOpener({"/bin/sh", "-c", "printf '%s' \"$0\" > '" + opened + "'"});
  stepFrames(10);
  tapDialogButton(GameEndDialog::kWebTag);
  // The opener runs as a process of its own, so the file may be read only after it has ended. The
  // opener is then cleared, since it is static and would stay set for later tests.
  os::DesktopOs::waitOpeners();
  os::DesktopOs::setOpener({});
  std::ifstream page(opened);
  std::string url;
  std::getline(page, url);
  EXPECT_EQ(url, deployment.makerPage());
  EXPECT_EQ(dialogTag(), GameLayer::kGameEndDialog);
  tapDialogButton(GameEndDialog::kLevelsTag);
  step();
  EXPECT_TRUE(leftTheGame());
}

TEST_F(LevelFlow, BackOpensThePauseDialogAndBackAgainResumes) {
  ASSERT_NE(startGame(2), nullptr);
  backKey();
  ASSERT_EQ(dialogTag(), GameLayer::kPauseDialog);
  EXPECT_EQ(control()->gameStatus(), GameControl::kPaused);
  // The controller's status and the layer's paused flag are separate state, and both have to
  // change on pausing and change back on resuming.
  EXPECT_TRUE(layer->paused());
  backKey();
  EXPECT_EQ(dialog(), nullptr);
  EXPECT_EQ(control()->gameStatus(), GameControl::kPlaying);
  EXPECT_FALSE(layer->paused());

  // The pause button does what back does; resume closes it too.
  tap(layer->pauseButton());
  ASSERT_EQ(dialogTag(), GameLayer::kPauseDialog);
  stepFrames(10);
  tapDialogButton(PauseGameDialog::kResumeTag);
  EXPECT_EQ(dialog(), nullptr);
  EXPECT_EQ(control()->gameStatus(), GameControl::kPlaying);
}

// The pause dialog closes on back, but a result dialog has to be answered with one of its buttons.
// A count of 1 also rules out a pause dialog stacked on top.
TEST_F(LevelFlow, BackDoesNothingOverAResultDialog) {
  ASSERT_NE(startGame(2), nullptr);
  winLevel();
  backKey();
  EXPECT_EQ(scene->dialogCount(), 1u);
  EXPECT_EQ(dialogTag(), GameLayer::kLevelCompleteDialog);
}

TEST_F(LevelFlow, GoingToTheBackgroundPausesPlayButNotAResultDialog) {
  ASSERT_NE(startGame(2), nullptr);
  // stPause and stResume are called on the scene by hand, standing for the app going away and
  // coming back.
  scene->stPause();
  EXPECT_EQ(dialogTag(), GameLayer::kPauseDialog);
  scene->stResume();
  EXPECT_EQ(dialogTag(), GameLayer::kPauseDialog) << "the game comes back paused";
  backKey();
  // Play has to be running again before the win, or the second half would start from a paused
  // level.
  ASSERT_EQ(dialog(), nullptr);

  winLevel();
  scene->stPause();
  EXPECT_EQ(scene->dialogCount(), 1u);
  EXPECT_EQ(dialogTag(), GameLayer::kLevelCompleteDialog);
  scene->stResume();
  EXPECT_EQ(dialogTag(), GameLayer::kLevelCompleteDialog);
}

TEST_F(LevelFlow, PauseDialogReplayAndLevelListLeaveTheCoinsAlone) {
  // 300 is the stored total and 900 the running count of the attempt. The two differ so that the
  // checks can tell which one a replay starts from: it is the stored 300, and the 900 is dropped.
  AppCore::Setting.setCoins(300);
  ASSERT_NE(startGame(2), nullptr);
  control()->coins(900);
  backKey();
  stepFrames(10);
  GameControl* first = control();
  tapDialogButton(PauseGameDialog::kReplayTag);
  EXPECT_EQ(dialog(), nullptr);
  ASSERT_NE(control(), first);
  EXPECT_EQ(control()->gameStatus(), GameControl::kPlaying);
  EXPECT_EQ(control()->coins(), 300);

  // The new attempt is raised to 900 again, so that leaving by the level list is tested with coins
  // that could be stored by mistake.
  control()->coins(900);
  backKey();
  stepFrames(10);
  tapDialogButton(PauseGameDialog::kLevelsTag);
  step();
  EXPECT_TRUE(leftTheGame());
  EXPECT_EQ(AppCore::Setting.coins(), 300);
}

TEST_F(LevelFlow, HelpFromThePauseDialogReturnsToIt) {
  ASSERT_NE(startGame(2), nullptr);
  backKey();
  stepFrames(10);
  // Closed by Escape and by its close button alike, the help gives the
  // panel back and the level stays paused.
  for (bool byKey : {true, false}) {
    SCOPED_TRACE(byKey ? "Escape" : "close button");
    tapDialogButton(PauseGameDialog::kHelpTag);
    ASSERT_EQ(dialogTag(), GameLayer::kHelpDialog);
    EXPECT_EQ(control()->gameStatus(), GameControl::kPaused);
    stepFrames(10);
    if (byKey)
      backKey();
    else
      tapDialogButton(111);
    EXPECT_EQ(dialogTag(), GameLayer::kPauseDialog);
    EXPECT_EQ(control()->gameStatus(), GameControl::kPaused);
    stepFrames(10);
  }
  backKey();  // and Escape on the panel resumes
  EXPECT_EQ(dialog(), nullptr);
  EXPECT_EQ(control()->gameStatus(), GameControl::kPlaying);
}

TEST_F(LevelFlow, EnteringALevelPlaysTheGameMusic) {
  ASSERT_NE(startGame(2), nullptr);
  ASSERT_FALSE(audio().calls().empty());
  bool played = false;
  // The flag gathers over every recorded call, so the music may start before or after other
  // sounds. The path is compared as well, since another track would also be a playMusic call.
  for (const auto& call : audio().calls()) played |= call.op == "playMusic" && call.path == "sound/bg_game.mp3";
  EXPECT_TRUE(played);
}

TEST_F(LevelFlow, PostingTheScoreAsksForANameOnceThenGoesOn) {
  struct Case {
    // This chooses the dialog: without a stored name the player is first asked through the option
    // dialog, with one the post dialog opens at once.
    const char* storedName;
    int answer;  // pressed in the first high-score dialog
    bool posts;  // the post dialog follows
  } cases[] = {
      {"", HighScoreOptionDialog::kCancelTag, false},
      {"", HighScoreOptionDialog::kCloseTag, false},
      {"", HighScoreOptionDialog::kPostTag, true},
      {"Ada", PostHighScoreDialog::kCloseTag, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "'" << c.storedName << "' " << c.answer);
    // Set in each row, before the level starts, because the rows share one settings object.
    AppCore::Setting.setNameHighScore(c.storedName);
    ASSERT_NE(startGame(5), nullptr);
    winLevel();
    stepFrames(10);
    tapDialogButton(LevelCompleteDialog::kPostTag);
    ASSERT_EQ(dialogTag(), GameLayer::kHighScoreDialog);
    // Both dialogs carry the tag kHighScoreDialog, so only the type tells them apart. The first
    // character of the name is 0 for an empty one, and then no PostHighScoreDialog is expected;
    // for "Ada" it is 'A' and one is.
    EXPECT_EQ(dynamic_cast<PostHighScoreDialog*>(dialog()) != nullptr, *c.storedName != 0);
    stepFrames(10);
    tapDialogButton(c.answer);
    if (c.posts) {
      auto* post = dynamic_cast<PostHighScoreDialog*>(dialog());
      ASSERT_NE(post, nullptr);
      // The post dialog must still refer to the level just won, 5, although closing it leads on to
      // 6.
      EXPECT_EQ(post->level(), 5);
      stepFrames(10);
      tapDialogButton(PostHighScoreDialog::kCloseTag);
    }
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(layer->level(), 6) << "then the next level";
  }
}

TEST_F(LevelFlow, TheGameInvalidMessageOffersAReplayOrTheLevels) {
  ASSERT_NE(startGame(4), nullptr);
  layer->showMsgGameInvalidDialog();
  ASSERT_EQ(dialogTag(), GameLayer::kGameInvalidDialog);
  // The message stops the level outright, unlike the pause dialog, which leaves it in kPaused and
  // can be resumed.
  EXPECT_EQ(control()->gameStatus(), GameControl::kStopped);
  stepFrames(10);
  GameControl* first = control();
  tapDialogButton(GameLayer::kInvalidReplayTag);
  EXPECT_EQ(dialog(), nullptr);
  EXPECT_NE(control(), first);
  EXPECT_EQ(layer->level(), 4);

  // Shown a second time, over the new attempt, to try the other button.
  layer->showMsgGameInvalidDialog();
  stepFrames(10);
  tapDialogButton(GameLayer::kInvalidLevelsTag);
  step();
  EXPECT_TRUE(leftTheGame());
}

// The last duck eaten and the fox lost in one rule tick, in either order:
// the first end opens its dialog, the second opens nothing and stores nothing.
TEST_F(LevelFlow, TwoEndsInOneTickOpenOneDialog) {
  struct Case {
    bool duckFirst;
    int dialog;
  } cases[] = {{true, GameLayer::kGameInvalidDialog}, {false, GameLayer::kLevelUncompleteDialog}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.duckFirst ? "duck first" : "fox first");
    // With 300 stored and 50 in the level, the final figure names the end that was stored: 50 for
    // the loss, 300 for none.
    AppCore::Setting.setCoins(300);
    writeLevel(1, openMeadow(R"(totalTime="120" itemTime="0" ducks="1")").xml());
    ASSERT_NE(startGame(1), nullptr);
    control()->coins(50);
    GameSprite* duck = nullptr;
    // The list holds plain Ref pointers, so the cast relies on every entry being a GameSprite. The
    // type id then picks out the duck.
    for (engine::Ref* r : *control()->sprites()) {
      auto* actor = static_cast<GameSprite*>(r);
      if (actor->typeId() == GameSprite::kDuck) duck = actor;
    }
    ASSERT_NE(duck, nullptr);
    // Both sprites are looked up before either dies, so neither lookup depends on what the first
    // end does to the level.
    GameSprite* fox = control()->fox();
    if (c.duckFirst) {
      control()->dieGameSprite(duck);
      control()->dieGameSprite(fox);
    } else {
      control()->dieGameSprite(fox);
      control()->dieGameSprite(duck);
    }
    EXPECT_EQ(scene->dialogCount(), 1u);
    EXPECT_EQ(dialogTag(), c.dialog);
    // A loss stores the level's coins; the message stores nothing.
    EXPECT_EQ(AppCore::Setting.coins(), c.duckFirst ? 300 : 50);
    EXPECT_EQ(AppCore::Setting.getLevelModel(1), nullptr);

    // Replay: the new attempt runs with nothing left over it.
    stepFrames(10);
    GameControl* first = control();
    tapDialogButton(c.duckFirst ? GameLayer::kInvalidReplayTag : LevelUncompleteDialog::kReplayTag);
    EXPECT_NE(control(), first);
    EXPECT_EQ(scene->dialogCount(), 0u);
    // A falling clock is the proof of play: under a leftover pause or stop it would still show
    // this value after 30 frames.
    const float seconds = control()->downTotalTime();
    stepFrames(30);
    EXPECT_LT(control()->downTotalTime(), seconds) << "the new attempt plays";
  }
}

}  // namespace
}  // namespace gamescreentest
