// Options, the language dialog and screen, and the rolling credits.
#include "ScreensFixture.h"
#include "engine/scene/Sprite.h"
#include "screens/HomeLayer.h"
#include "screens/HomeScene.h"
#include "screens/InfoLayer.h"
#include "screens/LanguageDialog.h"
#include "screens/LevelLayer.h"
#include "screens/OptionLayer.h"
#include "ui/Button.h"
#include "ui/LabelBmEx.h"

using quorvane::AppCore;
using quorvane::ScreenSolution;

namespace {

// The frame a sprite shows, found by comparing with a fresh sprite of it.
bool showsFrame(engine::Node* node, const char* frame) {
  // Two sprites match when frame() gives the same value for both. A null node, a node that is not
  // a sprite and a name that yields no sprite all give false.
  auto* sprite = dynamic_cast<engine::Sprite*>(node);
  engine::Sprite* probe = engine::Sprite::createWithFrameName(frame);
  return sprite && probe && sprite->frame() == probe->frame();
}

// A button keeps its text label under the icon tag. Empty if the button is null or has no such
// label.
std::string labelOf(Button* button) {
  auto* label = button ? dynamic_cast<LabelBmEx*>(button->childByTag(Button::kIconTag)) : nullptr;
  return label ? label->string() : "";
}

}  // namespace

// Reaches the options the way a player does, by pressing the button on the home screen. The open
// count and the first-view flag are set beforehand so that the home screen comes up for a
// returning player, without the language question of a first launch.
class OptionsTest : public ScreensTest {
 protected:
  OptionLayer* openOptions() {
    setting().setCountOpen(5);
    core().firstView(false);
    show(HomeScene::create());
    EXPECT_TRUE(press(HomeLayer::kOptionsTag));
    step();
    OptionLayer* options = find<OptionLayer>();
    EXPECT_NE(options, nullptr);
    return options;
  }
};

TEST_F(OptionsTest, VolumeStepsAndTheirIcons) {
  // A step adds 0.33 and falls back to 0 when the sum would pass 1: 0.66 gives 0.99, but 0.83
  // would give 1.16 and so gives 0. A volume off the usual steps moves on from where it is, 0.5 to
  // 0.83. The icon follows the last full step reached, so 0.83 still has the icon of 0.66.
  struct Case {
    float from;
    float next;
    const char* icon;
  } cases[] = {{0.0f, 0.33f, "icon_music1.psd"}, {0.33f, 0.66f, "icon_music2.psd"},
               {0.66f, 0.99f, "icon_music3.psd"}, {0.99f, 0.0f, "icon_music0.psd"},
               {0.5f, 0.83f, "icon_music2.psd"},  {0.83f, 0.0f, "icon_music0.psd"}};
  for (const Case& c : cases) {
    EXPECT_NEAR(OptionLayer::nextVolume(c.from), c.next, 1e-6f) << c.from;
    EXPECT_STREQ(OptionLayer::musicIcon(OptionLayer::nextVolume(c.from)), c.icon) << c.from;
  }
  EXPECT_STREQ(OptionLayer::musicIcon(0.5f), "icon_music1.psd");
}

TEST_F(OptionsTest, TheMusicButtonStepsFromTheStoredVolume) {
  // Stored before the screen opens, because the first icon must come from the setting. The two
  // presses then go from 0.99 to 0 and from 0 to 0.33.
  setting().setSoundBg(0.99f);
  OptionLayer* options = openOptions();
  EXPECT_TRUE(showsFrame(options->musicButton()->childByTag(OptionLayer::kMusicIconTag), "icon_music3.psd"));
  ASSERT_TRUE(press(OptionLayer::kMusicTag));
  EXPECT_FLOAT_EQ(setting().soundBg(), 0.0f);
  // A press has to change both the stored setting and the volume in use.
  EXPECT_FLOAT_EQ(AppCore::Sound.bgVolume(), 0.0f);
  EXPECT_TRUE(showsFrame(options->musicButton()->childByTag(OptionLayer::kMusicIconTag), "icon_music0.psd"));
  ASSERT_TRUE(press(OptionLayer::kMusicTag));
  EXPECT_NEAR(setting().soundBg(), 0.33f, 1e-6f);
  EXPECT_TRUE(showsFrame(options->musicButton()->childByTag(OptionLayer::kMusicIconTag), "icon_music1.psd"));
  // One icon at a time.
  int icons = 0;
  // childByTag returns a single node, so a leftover icon would go unnoticed there; counting the
  // children finds it.
  for (engine::Node* child : options->musicButton()->children()) icons += child->tag() == OptionLayer::kMusicIconTag;
  EXPECT_EQ(icons, 1);
}

TEST_F(OptionsTest, TheCrossShowsWhileEffectsAreOff) {
  OptionLayer* options = openOptions();
  EXPECT_EQ(options->soundButton()->childByTag(OptionLayer::kCrossTag), nullptr);
  ASSERT_TRUE(press(OptionLayer::kSoundTag));
  // The stored setting and the sound player must agree, and the cross is there exactly while both
  // are off.
  EXPECT_FALSE(setting().soundEffect());
  EXPECT_FALSE(AppCore::Sound.isEffectEnable());
  EXPECT_NE(options->soundButton()->childByTag(OptionLayer::kCrossTag), nullptr);

  // Leaving and coming back shows the stored state.
  back();
  step();
  ASSERT_TRUE(press(HomeLayer::kOptionsTag));
  step();
  // Looked up again, because the earlier pointer belongs to the layer that the back key left.
  options = find<OptionLayer>();
  EXPECT_NE(options->soundButton()->childByTag(OptionLayer::kCrossTag), nullptr);
  ASSERT_TRUE(press(OptionLayer::kSoundTag));
  EXPECT_TRUE(setting().soundEffect());
  EXPECT_EQ(options->soundButton()->childByTag(OptionLayer::kCrossTag), nullptr);
}

TEST_F(OptionsTest, ResetClearsProgressOnlyOnYes) {
  completeLevels(6);
  setting().setCoins(250);
  openOptions();
  ASSERT_TRUE(press(OptionLayer::kResetTag));
  ASSERT_EQ(dialogTag(), OptionLayer::kResetDialog);
  ASSERT_TRUE(press(OptionLayer::kAnswerCancel));
  stepFrames(2);
  EXPECT_EQ(dialog(), nullptr);
  EXPECT_EQ(LevelLayer::completedLevels(), 6);

  ASSERT_TRUE(press(OptionLayer::kResetTag));
  ASSERT_TRUE(press(OptionLayer::kResetTag));  // "yes" carries the reset tag
  stepFrames(2);
  EXPECT_EQ(dialog(), nullptr);
  // Yes sets the progress to 0 and the open count to 1, while the 250 coins stay.
  EXPECT_EQ(LevelLayer::completedLevels(), 0);
  EXPECT_EQ(setting().countOpen(), 1);
  EXPECT_EQ(setting().coins(), 250);
  EXPECT_FALSE(LevelLayer::unlocked(2, LevelLayer::completedLevels()));
}

TEST_F(OptionsTest, BackKeyClosesTheOptionsDialogsFirst) {
  openOptions();
  ASSERT_TRUE(press(OptionLayer::kLanguageTag));
  ASSERT_EQ(dialogTag(), OptionLayer::kLanguageDialog);
  // With a dialog open the back key closes only that dialog; it takes another press to leave the
  // options.
  back();
  EXPECT_EQ(dialog(), nullptr);
  EXPECT_NE(find<OptionLayer>(), nullptr);
  ASSERT_TRUE(press(OptionLayer::kResetTag));
  back();
  EXPECT_EQ(dialog(), nullptr);
  back();
  step();
  EXPECT_EQ(find<OptionLayer>(), nullptr);
  EXPECT_NE(find<HomeLayer>(), nullptr);
}

TEST_F(OptionsTest, PickingVietnameseRelabelsTheThreeButtons) {
  OptionLayer* options = openOptions();
  ASSERT_EQ(labelOf(options->languageButton()), "Language");
  // Copies of the texts, taken before the language changes, to compare with afterwards.
  const std::string english[] = {labelOf(options->languageButton()), labelOf(options->resetButton()),
                                 labelOf(options->creditsButton())};

  // The language in use changes nothing.
  ASSERT_TRUE(press(OptionLayer::kLanguageTag));
  auto* chooser = dynamic_cast<LanguageDialog*>(dialog());
  ASSERT_NE(chooser, nullptr);
  // The label node itself is remembered: the same pointer afterwards shows that picking the
  // current language did not rebuild the label.
  engine::Node* before = options->languageButton()->childByTag(Button::kIconTag);
  ASSERT_TRUE(press(82));
  stepFrames(2);
  EXPECT_EQ(dialog(), nullptr);
  EXPECT_EQ(options->languageButton()->childByTag(Button::kIconTag), before);

  ASSERT_TRUE(press(OptionLayer::kLanguageTag));
  // The button tags are the language ids: 82 above is English, 88 is Vietnamese.
  ASSERT_TRUE(press(88));
  stepFrames(2);
  EXPECT_EQ(dialog(), nullptr);
  EXPECT_EQ(AppCore::Language.langCode(), "vi");
  EXPECT_EQ(setting().language(), "vi");
  const std::string vietnamese[] = {labelOf(options->languageButton()), labelOf(options->resetButton()),
                                    labelOf(options->creditsButton())};
  const char* keys[] = {"option_language", "option_reset", "option_credit"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(vietnamese[i], AppCore::Language.getItem(keys[i]));
    // Differing from the English text as well rules out a label that was simply left as it was.
    EXPECT_NE(vietnamese[i], english[i]);
  }
}

TEST_F(OptionsTest, EveryLanguageTagIsHandled) {
  show(HomeScene::create());
  for (int tag = 81; tag <= 88; ++tag) {
    LanguageDialog* chooser = LanguageDialog::create();
    ASSERT_NE(chooser, nullptr);
    SceneEx::showDlg(chooser, OptionLayer::kLanguageDialog);
    // A bare node with the tag takes the place of the pressed button, so the callback is reached
    // for each language without searching the dialog.
    engine::Node* sender = engine::Node::create();
    sender->setTag(tag);
    chooser->menuCallback(sender);
    EXPECT_FALSE(AppCore::Language.langCode().empty());
    SceneEx::closeDlg();
    step();
  }
  // The list runs in tag order from 81, so tag 88 belongs to entry 88 - 81 = 7. Only this last
  // choice is compared by code; inside the loop it is enough that some language is set.
  const char* codes[] = {"cn", "en", "fi", "id", "it", "pt", "es", "vi"};
  EXPECT_EQ(AppCore::Language.langCode(), codes[7]);
}

TEST_F(OptionsTest, TheFirstLaunchScreenTakesTheLanguageAndGoesHome) {
  // No open count is set here, so the home scene starts with the language question of a first
  // launch.
  show(HomeScene::create());
  ASSERT_TRUE(press(88));
  step();
  EXPECT_EQ(AppCore::Language.langCode(), "vi");
  EXPECT_NE(find<HomeLayer>(), nullptr);
}

class CreditsTest : public OptionsTest {
 protected:
  InfoLayer* openCredits() {
    openOptions();
    EXPECT_TRUE(press(OptionLayer::kCreditsTag));
    step();
    InfoLayer* info = find<InfoLayer>();
    EXPECT_NE(info, nullptr);
    return info;
  }
};

TEST_F(CreditsTest, TheCreditsRollUpFiftyUnitsASecond) {
  InfoLayer* info = openCredits();
  ASSERT_NE(info->credits(), nullptr);
  // rollY is the top of the credits and bottomEdge their lower end, so the difference is their
  // height. Both must move together, which is why it is compared again after the roll.
  const float span = info->rollY() - info->bottomEdge();
  EXPECT_GT(span, director().windowSize().height);  // nine sections and the logo
  const float y = info->credits()->y();
  wait(1.0f);
  // The tolerance of 1.5 units is 0.03 seconds of rolling, room for time passing in whole frames.
  EXPECT_NEAR(info->credits()->y() - y, 50.0f, 1.5f);
  EXPECT_NEAR(info->rollY() - info->bottomEdge(), span, 0.05f);
}

TEST_F(CreditsTest, DraggingDownStopsWithTheTopAtTheBottomEdge) {
  InfoLayer* info = openCredits();
  // The difference of two moving floats can carry a fraction. The cast drops it, as -span is later
  // compared exactly.
  const float span = static_cast<float>(static_cast<int>(info->rollY() - info->bottomEdge()));
  const engine::Vec2 from{400, 400};
  director().touchBegan(from);
  step();
  EXPECT_FALSE(info->autoRoll());
  const float y = info->credits()->y();
  wait(0.5f);
  EXPECT_EQ(info->credits()->y(), y);  // a finger holds the roll
  director().touchMoved(from - engine::Vec2{0, 1000});
  step();
  // The finger went down 1000 units, but the top stops at 0, the lower edge of the window.
  EXPECT_EQ(info->rollY(), 0.0f);
  EXPECT_EQ(info->credits()->y(), 0.0f);
  EXPECT_EQ(info->bottomEdge(), -span);
  director().touchEnded(from - engine::Vec2{0, 1000});
  step();
  EXPECT_TRUE(info->autoRoll());
}

TEST_F(CreditsTest, AfterTheLastLineLeavesTheTopTheyComeBackFromBelow) {
  InfoLayer* info = openCredits();
  const float H = director().windowSize().height;
  const float span = static_cast<float>(static_cast<int>(info->rollY() - info->bottomEdge()));
  // Scrolls so that the lower end lands on H - 1. With H = 480 and a lower end at -900 that is 480
  // + 900 - 1 = 1379 units, ending at 479.
  info->doScroll(H - info->bottomEdge() - 1);  // the last line just below the top
  EXPECT_LT(info->bottomEdge(), H + 0.01f);
  EXPECT_GT(info->rollY(), 0.0f);
  // Two more units take the lower end to H + 1, past the top of the window, and the credits start
  // over with their top at 0. The next scroll of 3 counts from there.
  info->doScroll(2);
  EXPECT_EQ(info->rollY(), 0.0f);
  EXPECT_EQ(info->bottomEdge(), -span);
  info->doScroll(3);
  EXPECT_EQ(info->credits()->y(), 3.0f);
}

TEST_F(CreditsTest, BackReturnsToTheOptions) {
  openCredits();
  back();
  step();
  EXPECT_EQ(find<InfoLayer>(), nullptr);
  EXPECT_NE(find<OptionLayer>(), nullptr);
  ASSERT_TRUE(press(OptionLayer::kCreditsTag));
  step();
  ASSERT_TRUE(press(InfoLayer::kBackTag));
  step();
  EXPECT_NE(find<OptionLayer>(), nullptr);
}

TEST_F(CreditsTest, TheWebButtonOpensTheMakersPage) {
  openCredits();
  ASSERT_TRUE(press(InfoLayer::kWebTag));
  // The whole list is compared, so one press must open exactly one page.
  EXPECT_EQ(openedUrls(),
            std::vector<std::string>{quorvane::DeploymentSettings::shared().makerPage()});
}
