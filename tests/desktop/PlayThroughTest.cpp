// A player's first session, end to end, in the real program in a real X
// window: loading, the language choice, home, the level list, level 1 with
// its tutorial and a caught duck, pause and resume, pauses from switching
// windows and from minimising, back to the level list and out through the
// exit question; then the save on disk, and a second start that remembers
// the choice and is closed with the window. Input is only real X events
// (xdotool); every step is checked against a reference picture of the
// screen.
//
// Positions are window pixels (y down) of the 800x480 window, where design
// units and pixels agree; cells of the small artwork set are 80 px.
#include <filesystem>

#include "core/AppSetting.h"
#include "desktop/GameWindow.h"
#include "engine/services/KeyValueStore.h"

namespace fs = std::filesystem;

namespace {

struct Point {
  int x, y;
};

constexpr double kStepSeconds = 10.0;
constexpr double kHuntSeconds = 60.0;
constexpr double kHuntTapSeconds = 0.6;

// Buttons, where the screens put them.
constexpr Point kEnglish{215, 133};       // language screen, first button (top left)
constexpr Point kPlay{400, 240};          // home
constexpr Point kLevelOne{169, 139};      // level list, top-left button
constexpr Point kGameArea{300, 260};      // open meadow: dismisses a tutorial box
constexpr Point kPauseResume{220, 240};   // pause panel's right edge, mid-height
constexpr Point kPauseLevels{110, 380};   // pause panel, bottom button
// Where the game's view lies under the pause panel depends on the chase
// before it; the panel itself does not.
constexpr ScreenRegion kPausePanel{0, 0, 222, 480};

// Level 1's tutorial cells. While a step's hand shows, the view centres
// halfway between the fox and the cell to tap, as far as the map's edges
// allow: the first target (5,3) lies 4 cells right of the fox; from there
// (8,6) is three cells right and down, in the open below the middle.
constexpr Point kTutorialFirstCell{440, 240};
constexpr Point kTutorialSecondCell{520, 360};

// The HUD's coin count, top centre: it grows with every catch.
constexpr int kCoinsLeft = 430, kCoinsTop = 2, kCoinsRight = 600, kCoinsBottom = 36;

// A duck's white body.
constexpr ScreenPixel kDuckWhite{253, 251, 244};
constexpr int kDuckTolerance = 5;

bool insideButtonsOrHud(Point p) {
  const bool hud = p.y < 45;
  const bool pause = p.x < 95 && p.y > 385;
  const bool items = p.x > 520 && p.y > 385;
  return hud || pause || items;
}

// The centre of the 40 px square that holds most duck-white pixels, outside
// the HUD and the buttons; false when no duck is in view.
bool findDuck(const testsupport::Picture& screen, Point& out) {
  constexpr int kBlock = 40;
  constexpr int kMinSamples = 8;
  std::vector<int> counts(size_t((screen.width / kBlock + 1) * (screen.height / kBlock + 1)), 0);
  const int columns = screen.width / kBlock + 1;
  for (int y = 0; y < screen.height; y += 2) {
    for (int x = 0; x < screen.width; x += 2) {
      const engine::Color4 c = screen.at(x, y);
      if (nearColour({c.r, c.g, c.b}, kDuckWhite.r, kDuckWhite.g, kDuckWhite.b, kDuckTolerance)) {
        ++counts[size_t((y / kBlock) * columns + x / kBlock)];
      }
    }
  }
  int best = kMinSamples - 1;
  for (size_t i = 0; i < counts.size(); ++i) {
    const Point centre{int(i % size_t(columns)) * kBlock + kBlock / 2, int(i / size_t(columns)) * kBlock + kBlock / 2};
    if (counts[i] > best && !insideButtonsOrHud(centre)) {
      best = counts[i];
      out = centre;
    }
  }
  return best >= kMinSamples;
}

// Pixels of the coin count's white digits that differ between two screens.
// The map shows darkened through the HUD band, so only the digits are white
// there.
int coinCountChange(const testsupport::Picture& a, const testsupport::Picture& b) {
  auto white = [](engine::Color4 c) { return c.r > 235 && c.g > 235 && c.b > 235; };
  int changed = 0;
  for (int y = kCoinsTop; y < kCoinsBottom; ++y) {
    for (int x = kCoinsLeft; x < kCoinsRight; ++x) {
      if (white(a.at(x, y)) != white(b.at(x, y))) ++changed;
    }
  }
  return changed;
}

class PlayThroughTest : public GameWindowTest {
 protected:
  void clickAt(Point p) { click(p.x, p.y); }

  // Taps the duck in view until the coin count changes: a catch.
  bool huntADuck() {
    const testsupport::Picture before = screenPicture();
    return waitFor(kHuntSeconds, [&] {
      const testsupport::Picture now = screenPicture();
      if (coinCountChange(before, now) > 20) return true;
      Point duck{};
      if (findDuck(now, duck)) clickAt(duck);
      waitFor(kHuntTapSeconds, [] { return false; });
      return false;
    });
  }

  // From level 1 opening under its tutorial: every step of the tutorial,
  // then free play until the fox has caught a duck.
  void playTheTutorialAndCatchADuck() {
    ASSERT_TRUE(waitForScreenLike("play-04-tutorial-welcome", "level 1 with the tutorial's welcome box",
                                  kStepSeconds));
    clickAt(kGameArea);
    ASSERT_TRUE(waitForScreenLike("play-05-tutorial-tap", "the tutorial's hand on a cell right of the fox",
                                  kStepSeconds));
    clickAt(kTutorialFirstCell);
    ASSERT_TRUE(waitForScreenLike("play-06-tutorial-turn", "the fox moved right; the box asks for a run with a turn",
                                  kStepSeconds));
    clickAt(kTutorialSecondCell);
    ASSERT_TRUE(waitForScreenLike("play-07-tutorial-ducks", "the fox after its turn; the box asks for three ducks",
                                  kStepSeconds));
    clickAt(kGameArea);
    ASSERT_TRUE(huntADuck()) << "the fox caught no duck in " << kHuntSeconds << " s\n" << log();
  }

  bool pausePanelShown() { return differenceFrom("play-08-paused", kPausePanel) <= kMovingSceneShare; }

  // Escape pauses under the pause panel and its play button resumes; then
  // switching to another window, and minimising, each bring the game back
  // paused under the same panel. Ends paused.
  void pauseResumeAndComeBack(const std::string& window) {
    pressKey("Escape");
    ASSERT_TRUE(waitForScreenLike("play-08-paused", "the pause panel against the left edge", kStepSeconds,
                                  kMovingSceneShare, kPausePanel));
    clickAt(kPauseResume);
    ASSERT_TRUE(waitFor(kStepSeconds, [&] { return !pausePanelShown(); })) << "the pause panel stayed";
    EXPECT_TRUE(waitForChange(kStepSeconds)) << "the level stood still after resuming";

    // Another window takes the focus: the app goes to the background.
    focusElsewhere();
    xdotool({"windowfocus", "--sync", window});
    ASSERT_TRUE(waitForScreenLike("play-08-paused", "the pause panel after the game came back from the background",
                                  kStepSeconds, kMovingSceneShare, kPausePanel));
    clickAt(kPauseResume);
    ASSERT_TRUE(waitFor(kStepSeconds, [&] { return !pausePanelShown(); })) << "the pause panel stayed";

    // Minimised (the window unmapped, as a window manager iconifies it) and
    // restored.
    xdotool({"windowunmap", "--sync", window});
    EXPECT_TRUE(game_.running());
    xdotool({"windowmap", "--sync", window});
    xdotool({"windowfocus", "--sync", window});
    ASSERT_TRUE(waitForScreenLike("play-08-paused", "the pause panel after the window was minimised and restored",
                                  kStepSeconds, kMovingSceneShare, kPausePanel));
  }

  // The save now on disk.
  quorvane::AppSetting readSave() {
    quorvane::AppSetting save;
    EXPECT_TRUE(engine::KeyValueStore::get().open((dataDir() / "kestrune.store").string()));
    save.load();
    return save;
  }
};

// `--level 1` goes from loading straight into the level.
TEST_F(PlayThroughTest, LevelOneFromTheCommandLineWithTutorialCatchAndPauses) {
  launch({"--seed", "7", "--level", "1"});
  const std::string window = waitPastLoading();
  ASSERT_FALSE(window.empty()) << "the game never left its loading scene\n" << log();
  xdotool({"windowfocus", "--sync", window});
  ASSERT_NO_FATAL_FAILURE(playTheTutorialAndCatchADuck());
  ASSERT_NO_FATAL_FAILURE(pauseResumeAndComeBack(window));

  // Closed in the middle of the level: the attempt is not a result.
  ASSERT_TRUE(display_->askToClose(window));
  ASSERT_EQ(game_.waitExit(kStepSeconds), 0) << log();
  const quorvane::AppSetting save = readSave();
  EXPECT_EQ(save.coins(), 0);
  EXPECT_EQ(save.getLevelModel(1), nullptr);
}

TEST_F(PlayThroughTest, FirstSessionFromTheLanguageChoiceThroughLevelOneAndBack) {
  launch({"--seed", "7"});
  const std::string window = waitPastLoading();
  ASSERT_FALSE(window.empty()) << "the game never left its loading scene\n" << log();
  xdotool({"windowfocus", "--sync", window});

  // First launch: the language choice over the meadow.
  ASSERT_TRUE(waitForScreenLike("play-01-language", "the language choice: English and Tiếng Việt", kStepSeconds));
  clickAt(kEnglish);
  ASSERT_TRUE(waitForScreenLike("play-02-home", "the home screen: logo, Play, high scores, options, help, coins",
                                kStepSeconds));
  clickAt(kPlay);
  ASSERT_TRUE(waitForScreenLike("play-03-levels", "the level list: level 1 open, the others locked", kStepSeconds));

  // Level 1 opens under its tutorial.
  clickAt(kLevelOne);
  ASSERT_NO_FATAL_FAILURE(playTheTutorialAndCatchADuck());
  ASSERT_NO_FATAL_FAILURE(pauseResumeAndComeBack(window));

  // The panel's level button leaves for the level list; back home and out
  // through the exit question.
  clickAt(kPauseLevels);
  ASSERT_TRUE(waitForScreenLike("play-03-levels", "the level list again", kStepSeconds));
  pressKey("Escape");
  ASSERT_TRUE(waitForScreenLike("play-02-home", "the home screen again", kStepSeconds));
  leaveFromHome();

  // The save: the language chosen, one start counted, and the attempt left
  // from the pause panel recorded nothing: no level done, no coins kept.
  {
    const quorvane::AppSetting save = readSave();
    EXPECT_EQ(save.language(), "en");
    EXPECT_EQ(save.countOpen(), 1);
    EXPECT_EQ(save.coins(), 0);
    EXPECT_EQ(save.getLevelModel(1), nullptr);
  }

  // The second start remembers the choice: straight to the home screen,
  // which offers the daily award from the second start on. Closing the
  // window there leaves like the exit question does, with the save written.
  launch({"--seed", "7"});
  const std::string again = waitPastLoading();
  ASSERT_FALSE(again.empty()) << log();
  ASSERT_TRUE(waitForScreenLike("play-10-daily-award", "the daily award over the home screen", kStepSeconds));
  ASSERT_TRUE(display_->askToClose(again));
  ASSERT_EQ(game_.waitExit(kStepSeconds), 0) << log();
  const quorvane::AppSetting save = readSave();
  EXPECT_EQ(save.countOpen(), 2);
  EXPECT_EQ(save.language(), "en");
}

}  // namespace
