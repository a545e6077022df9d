// A message box over a screen, rendered on the surface backend and compared
// with committed pictures. To renew a picture, delete it, run this test once,
// look at the new file and commit it if it shows the message box correctly.
#include <string>

#include "UiFixture.h"
#include "dialogs/MsgDialog.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "support/PictureCheck.h"
#include "support/TempDir.h"
#include "ui/Button.h"
#include "ui/LabelBmEx.h"
#include "ui/LayerEx.h"
#include "ui/SpriteUtility.h"

class MsgDialogPicture : public UiTest {
 public:
  explicit MsgDialogPicture(engine::Size window) : UiTest(EngineBackend::Surface, window) {}

 protected:
  // A screen with a coin badge, and the leave-the-game question over it.
  void buildScreen() {
    LayerEx* screen = LayerEx::create();
    ASSERT_NE(screen, nullptr);
    scene->add(screen);
    screen->add(engine::ColorLayer::create({46, 92, 60, 255}), -1);
    engine::Sprite* badge = SpriteUtility::createCoinInfo();
    ASSERT_NE(badge, nullptr);
    badge->setPosition(quorvane::ScreenSolution::getPointByDesign(20, 410));
    screen->add(badge);
    Button* play = screen->addMenuItemFrame(1, "btn_bg_circle.psd",
                                            engine::Sprite::createWithFrameName("icon_play.psd"));
    ASSERT_NE(play, nullptr);
    play->setPosition(quorvane::ScreenSolution::getPointByDesign(700, 80));

    MsgDialog* box = MsgDialog::create();
    box->setContentMsg(LabelBmEx::createKey("home_exit_question",
                                            quorvane::ScreenSolution::getWidthD2S(360),
                                            engine::TextAlign::Center));
    ASSERT_NE(box->addMenuItemFrame(2, "btn_bg_rect.psd", LabelBmEx::createKey("home_exit_yes")),
              nullptr);
    ASSERT_NE(box->addMenuItemFrame(3, "btn_bg_rect.psd", LabelBmEx::createKey("cancel")), nullptr);
    box->showExitButton();
    SceneEx::showDlg(box, 50);
    stepFrames(30);  // slid in, shade faded
  }

  void expectReferencePicture(const std::string& name) {
    const std::string shot = testsupport::tempFilePath("kestrune_" + name);
    ASSERT_TRUE(director().backend()->saveScreenshot(shot));
    testsupport::Picture actual;
    ASSERT_TRUE(testsupport::readPicture(shot, actual));
    ASSERT_EQ(actual.width, static_cast<int>(window().width));
    ASSERT_EQ(actual.height, static_cast<int>(window().height));
    testsupport::expectMatchesReference(shot, fixturesDir() + "/ui/" + name, "the message box");
  }
};

class MsgDialogPicture800 : public MsgDialogPicture {
 public:
  MsgDialogPicture800() : MsgDialogPicture({800, 480}) {}
};

class MsgDialogPicture1280 : public MsgDialogPicture {
 public:
  MsgDialogPicture1280() : MsgDialogPicture({1280, 720}) {}
};

TEST_F(MsgDialogPicture800, MatchesTheCommittedPicture) {
  buildScreen();
  expectReferencePicture("msgbox_800x480.png");
}

TEST_F(MsgDialogPicture1280, MatchesTheCommittedPicture) {
  EXPECT_EQ(quorvane::ScreenSolution::imgStd, "720x1200/");
  buildScreen();
  expectReferencePicture("msgbox_1280x720.png");
}
