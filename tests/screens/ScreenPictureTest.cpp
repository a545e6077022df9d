// The menu screens and their dialogs rendered on the surface backend and
// compared with committed pictures. To renew one, delete it, run this test
// once, look at the new file and commit it if the screen looks right.
#include <functional>
#include <string>

#include "ScreensFixture.h"
#include "dialogs/GetCoinsOptionDialog.h"
#include "dialogs/GiftCodeDialog.h"
#include "dialogs/HelpDialog.h"
#include "screens/DailyAwardDialog.h"
#include "screens/HomeLayer.h"
#include "screens/HomeScene.h"
#include "screens/InfoLayer.h"
#include "screens/LevelScene.h"
#include "screens/OptionLayer.h"
#include "support/PictureCheck.h"
#include "support/TempDir.h"

namespace {

// Screens are built one after another, run for a fixed time, saved as screenshots and compared
// with reference pictures. ScreenPicture does all the work for a given window size, and its two
// subclasses only choose the size. checkAll goes through the table of cases: each build function
// brings up a screen or a dialog over the home screen, expectPicture compares it, and an empty
// scene then clears the way for the next.
struct Shot {
  const char* name;
  const char* shows;
};

}  // namespace

class ScreenPicture : public ScreensTest {
 public:
  // TEST_F needs a fixture with a default constructor, so each window size gets a subclass that
  // passes it on here.
  explicit ScreenPicture(engine::Size window) : ScreensTest(EngineBackend::Surface, window) {}

 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    if (HasFatalFailure()) return;
    // A returning player with some progress and coins, nothing offered.
    setting().setCountOpen(5);
    setting().setCoins(1250);
    awardDue(false);
    // Nine completed levels make level 10 the last playable one, as the levels picture expects.
    completeLevels(9);
  }

  void home() {
    show(HomeScene::create());
    // The chase keeps moving, so the wait must stay the same for the picture to catch it at the
    // same point.
    wait(2.0f);  // the duck and the fox on their way
  }
  void options() {
    home();
    ASSERT_TRUE(press(HomeLayer::kOptionsTag));
    wait(0.5f);
  }
  void credits() {
    options();
    ASSERT_TRUE(press(OptionLayer::kCreditsTag));
    wait(1.0f);
  }
  void levels() {
    show(LevelScene::create());
    wait(0.5f);
  }
  // Made after the home screen's frames, which drain the release pool.
  void dialogOnHome(const std::function<DialogBase*()>& make, int tag) {
    home();
    SceneEx::showDlg(make(), tag);
    wait(0.5f);
  }

  void expectPicture(const std::string& screen, const char* shows) {
    // Gives names such as home_800x480.png, so each window size has its own reference. The casts
    // keep the decimals of a float out of the name.
    const std::string name = screen + "_" + std::to_string(static_cast<int>(window().width)) + "x" +
                             std::to_string(static_cast<int>(window().height)) + ".png";
    const std::string shot = testsupport::tempFilePath("kestrune_" + name);
    // Stops here if saving fails, as there would be no new picture to compare.
    ASSERT_TRUE(director().backend()->saveScreenshot(shot));
    testsupport::expectMatchesReference(shot, fixturesDir() + "/screens/" + name, shows);
  }

  void checkAll() {
    struct Case {
      const char* name;
      const char* shows;
      std::function<void()> build;
    } cases[] = {
        {"home", "the logo, play, the round buttons and the coin badge over the chase",
         [this] { home(); }},
        {"levels", "levels 1-10 numbered, 11-28 locked, the dots, back and coins",
         [this] { levels(); }},
        {"options", "music, sound, language, reset and credits buttons", [this] { options(); }},
        {"credits", "the logo and the first credits rolling up", [this] { credits(); }},
        {"dailyaward", "four face-down buttons under the note and the title",
         [this] { dialogOnHome([] { return DailyAwardDialog::create(); }, HomeLayer::kDailyAwardDialog); }},
        {"getcoins", "gift code and Facebook rows, the coins and the close button",
         [this] { dialogOnHome([] { return GetCoinsOptionDialog::create(); }, HomeLayer::kGetCoinsDialog); }},
        {"giftcode", "the code field with its placeholder, redeem and close",
         [this] { dialogOnHome([] { return GiftCodeDialog::create(); }, GetCoinsOptionDialog::kGiftDialog); }},
        {"help", "the first help page with its picture and text, the dots",
         [this] { dialogOnHome([] { return HelpDialog::create(); }, HomeLayer::kHelpDialog); }},
    };
    for (const Case& c : cases) {
      // All the cases share one test, so the trace tells which screen a failure belongs to.
      SCOPED_TRACE(c.name);
      core().firstView(false);
      c.build();
      expectPicture(c.name, c.shows);
      // The empty scene and its two frames take the last screen and its dialog away before the
      // next case is built.
      director().replaceScene(SceneEx::create());
      stepFrames(2);
    }
  }
};

class ScreenPicture800 : public ScreenPicture {
 public:
  // The two sizes also differ in shape, 5:3 here and 16:9 for 1280 by 720, so the layout is
  // checked at both.
  ScreenPicture800() : ScreenPicture({800, 480}) {}
};

class ScreenPicture1280 : public ScreenPicture {
 public:
  ScreenPicture1280() : ScreenPicture({1280, 720}) {}
};

TEST_F(ScreenPicture800, MatchTheCommittedPictures) { checkAll(); }

TEST_F(ScreenPicture1280, MatchTheCommittedPictures) { checkAll(); }
