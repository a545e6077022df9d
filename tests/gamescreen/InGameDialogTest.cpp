// The in-game dialogs on their own: the rising score of the result
// dialogs, and the pause dialog's music and sound buttons.
#include <vector>

#include "GameScreenFixture.h"
#include "engine/scene/Sprite.h"
#include "gamescreen/LevelCompleteDialog.h"
#include "gamescreen/LevelUncompleteDialog.h"
#include "gamescreen/PauseGameDialog.h"
#include "ui/LabelBmEx.h"

namespace gamescreentest {
namespace {

// Shows the result and pause dialogs on an empty SceneEx, with no level running behind them. SetUp
// runs that scene first because SceneEx::showDlg needs one to put the dialog on. A test then
// creates a dialog, gives it its level or score, shows it, and steps until it has slid in before
// reading labels or tapping buttons. The score tests compare the label's successive texts with a
// computed list; the button tests check the icon together with the shared state in
// AppCore::Setting and AppCore::Sound.
class InGameDialog : public GameScreenTest {
 protected:
  void SetUp() override {
    GameScreenTest::SetUp();
    bare = SceneEx::create();
    director().runScene(bare);
    step();
  }

  // The number shown after each 0.05 s step, until the count is done.
  template <class Dialog>
  std::vector<int> countShown(Dialog* dialog) {
    std::vector<int> shown;
    // The limit of 100 turns a count that never finishes into a failed comparison instead of a
    // hang; the longest one here takes 31 steps. The value is recorded before the check, so a
    // score of 0 still yields one entry.
    for (int i = 0; i < 100; ++i) {
      step(0.05f);
      shown.push_back(std::stoi(dialog->scoreLabel()->string()));
      if (dialog->shown() >= dialog->score()) break;
    }
    return shown;
  }

  static std::vector<int> expected(int step, int score) {
    std::vector<int> values;
    // Strictly below the score, so a score that is a multiple of the step is not listed twice. For
    // step 52 and score 1563 this gives 52 to 1560, then 1563.
    for (int v = step; v < score; v += step) values.push_back(v);
    values.push_back(score);
    return values;
  }

  static bool shows(engine::Node* node, const char* frame) {
    // A missing child or one that is not a sprite counts as not showing the frame, so callers can
    // pass childByTag's result unchecked.
    auto* sprite = dynamic_cast<engine::Sprite*>(node);
    return sprite && sprite->frame() == engine::SpriteFrameCache::get().find(frame);
  }

  SceneEx* bare = nullptr;
};

TEST_F(InGameDialog, TheScoreRisesInAboutThirtySteps) {
  // The steps fit a thirtieth of the score in whole numbers, but at least 1: 1350 + 213 = 1563
  // gives 52, while 25 would give 0 and never rise.
  struct Case {
    long coins;
    long bonus;
    int step;
  } cases[] = {{25, 0, 1}, {1350, 213, 52}, {30, 0, 1}, {31, 0, 1}, {0, 0, 1}};
  for (const Case& c : cases) {
    const int score = static_cast<int>(c.coins + c.bonus);
    SCOPED_TRACE(score);
    LevelCompleteDialog* dialog = LevelCompleteDialog::create();
    dialog->level(1);
    dialog->score(c.coins, c.bonus);
    SceneEx::showDlg(dialog, GameLayer::kLevelCompleteDialog);
    step(0.05f);
    step(0.05f);  // slid in: the count starts
    EXPECT_EQ(dialog->scoreLabel()->string(), "0");
    EXPECT_EQ(countShown(dialog), expected(c.step, score));
    // One step beyond the end, to show that the count does not run past the score.
    step(0.05f);
    EXPECT_EQ(dialog->shown(), score) << "it stops at the score";
    SceneEx::closeDlg();
  }
}

TEST_F(InGameDialog, TheLostLevelCountsItsCoinsTheSameWay) {
  LevelUncompleteDialog* dialog = LevelUncompleteDialog::create();
  dialog->score(1563);
  SceneEx::showDlg(dialog, GameLayer::kLevelUncompleteDialog);
  step(0.05f);
  step(0.05f);
  const std::vector<int> shown = countShown(dialog);
  EXPECT_EQ(shown, expected(52, 1563));
  // Thirty steps of 52 reach 1560, and the remaining 3 take one more.
  EXPECT_EQ(shown.size(), 31u);
}

TEST_F(InGameDialog, TheMusicButtonStepsTheVolumeAndItsIcon) {
  // Set before the dialog exists, so its first icon must come from the saved volume. A press adds
  // 0.33 and falls back to 0 when that would pass 1: 0.5 goes to 0.83, then to 0 rather than 1.16.
  AppCore::Setting.setSoundBg(0.5f);
  auto* dialog = PauseGameDialog::create();
  dialog->level(7);
  SceneEx::showDlg(dialog, GameLayer::kPauseDialog);
  stepFrames(10);
  EXPECT_TRUE(shows(dialog->musicButton()->childByTag(PauseGameDialog::kVolumeIconTag), "icon_music1.psd"));
  struct Press {
    float volume;
    const char* icon;
  } presses[] = {{0.83f, "icon_music2.psd"}, {0, "icon_music0.psd"},    {0.33f, "icon_music1.psd"},
                 {0.66f, "icon_music2.psd"}, {0.99f, "icon_music3.psd"}, {0, "icon_music0.psd"}};
  for (const Press& p : presses) {
    SCOPED_TRACE(p.volume);
    tap(dialog->musicButton());
    EXPECT_NEAR(AppCore::Setting.soundBg(), p.volume, 1e-5);
    EXPECT_NEAR(AppCore::Sound.bgVolume(), p.volume, 1e-5);
    // childByTag would be satisfied by one of several stacked icons, so counting them proves that
    // the old icon is removed when a new one is put on.
    int icons = 0;
    for (engine::Node* child : dialog->musicButton()->children()) icons += child->tag() == PauseGameDialog::kVolumeIconTag;
    EXPECT_EQ(icons, 1);
    EXPECT_TRUE(shows(dialog->musicButton()->childByTag(PauseGameDialog::kVolumeIconTag), p.icon));
  }
  EXPECT_EQ(SceneEx::currentScene()->getCurrentDialog(), dialog) << "the dialog handles it itself";
}

TEST_F(InGameDialog, TheVolumeIconThresholds) {
  struct Case {
    float volume;
    const char* icon;
  } cases[] = {{0, "icon_music0.psd"},     {0.29f, "icon_music0.psd"}, {0.3f, "icon_music1.psd"},
               {0.6f, "icon_music2.psd"},  {0.89f, "icon_music2.psd"}, {0.9f, "icon_music3.psd"},
               {1.0f, "icon_music3.psd"}};
  // The lower bound belongs to the higher icon: 0.3 shows icon_music1.psd, 0.29 still
  // icon_music0.psd.
  for (const Case& c : cases) EXPECT_EQ(PauseGameDialog::volumeIcon(c.volume), c.icon) << c.volume;
}

TEST_F(InGameDialog, TheSoundButtonCarriesACrossWhileEffectsAreOff) {
  AppCore::Setting.setSoundEffect(false);
  auto* dialog = PauseGameDialog::create();
  SceneEx::showDlg(dialog, GameLayer::kPauseDialog);
  stepFrames(10);
  EXPECT_TRUE(shows(dialog->soundButton()->childByTag(PauseGameDialog::kCrossTag), "icon_invalid.psd"));
  // The first tap must switch both the saved option and the live sound on and remove the cross
  // node; the second must bring the cross back.
  tap(dialog->soundButton());
  EXPECT_TRUE(AppCore::Setting.soundEffect());
  EXPECT_TRUE(AppCore::Sound.isEffectEnable());
  EXPECT_EQ(dialog->soundButton()->childByTag(PauseGameDialog::kCrossTag), nullptr);
  tap(dialog->soundButton());
  EXPECT_FALSE(AppCore::Setting.soundEffect());
  EXPECT_NE(dialog->soundButton()->childByTag(PauseGameDialog::kCrossTag), nullptr);
}

TEST_F(InGameDialog, ThePauseTitleNamesTheLevel) {
  auto* dialog = PauseGameDialog::create();
  dialog->level(12);
  SceneEx::showDlg(dialog, GameLayer::kPauseDialog);
  stepFrames(10);
  bool found = false;
  // The title is looked up by its text among the body's direct children, so moving it deeper into
  // the tree would fail this test.
  for (engine::Node* child : dialog->body()->children()) {
    if (auto* label = dynamic_cast<LabelBmEx*>(child)) found |= label->string() == "Level 12";
  }
  EXPECT_TRUE(found);
  // Against the left edge, as high as the window.
  EXPECT_EQ(dialog->body()->boundingBox().minX(), 0);
  EXPECT_EQ(dialog->body()->contentSize().height, window().height);
}

}  // namespace
}  // namespace gamescreentest
