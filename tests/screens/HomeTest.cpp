// The home screen: what its first appearance in a run offers, the back key
// with each dialog, the coin badge and the endless chase.
#include <functional>
#include <iterator>
#include <string>

#include "ScreensFixture.h"
#include "anim/AEAnime.h"
#include "dialogs/GetCoinsOptionDialog.h"
#include "dialogs/GiftCodeDialog.h"
#include "dialogs/MsgDialog.h"
#include "game/GameSprite.h"
#include "screens/DailyAwardDialog.h"
#include "screens/HomeBgLayer.h"
#include "screens/HomeLayer.h"
#include "screens/HomeScene.h"
#include "screens/LanguageChoice.h"
#include "screens/LanguageLayer.h"
#include "screens/LevelScene.h"
#include "screens/OptionLayer.h"
#include "ui/LabelBmEx.h"
#include "ui/SpriteNum.h"

using quorvane::ScreenSolution;

namespace {

// Follows the home screen from its first appearance, which picks a language question, an award or
// a rating prompt, to its dialogs, buttons and background chase. The choice depends on the launch
// count, the stored rating and whether an award is due, so openHome() writes these before it
// builds the scene. The core's firstView and rateAsked last for a whole run, and a test that wants
// a second first appearance has to reset them. Tests then press buttons, go back or let time pass,
// and read the dialog on top, the settings and the opened pages.
int badgeCoins(engine::Node* badge) {
  auto* digits = ScreensTest::find<SpriteNum>(badge);
  return digits ? digits->num() : -1;
}

}  // namespace

class HomeTest : public ScreensTest {
 protected:
  // A rating of 0 is still open, 1 means accepted and 2 means feedback was sent; just 0 lets the
  // prompt appear.
  HomeScene* openHome(int launches, bool awardDue, int rated = 0) {
    setting().setCountOpen(launches);
    setting().setRateApp(rated);
    // The parameter hides the fixture's method of the same name, so the call names its class.
    ScreensTest::awardDue(awardDue);
    return show(HomeScene::create());
  }
};

TEST_F(HomeTest, FirstLaunchAsksForTheLanguageAndOffersNothing) {
  ASSERT_EQ(setting().countOpen(), 1);  // the core counted this launch
  // The award is due on purpose: that no dialog appears below is then a decision of the first
  // start and not a lack of something to offer.
  awardDue(true);
  show(HomeScene::create());
  ASSERT_NE(find<LanguageLayer>(), nullptr);
  EXPECT_EQ(find<HomeLayer>(), nullptr);
  ASSERT_NE(find<HomeBgLayer>(), nullptr);
  EXPECT_EQ(quorvane::AppCore::Sound.bgTrack(), "sound/bg.mp3");
  EXPECT_EQ(dialog(), nullptr);

  // Picking English continues to the home menu, whose first appearance
  // does not offer the award on the very first start.
  ASSERT_TRUE(press(82));
  step();
  EXPECT_EQ(find<LanguageLayer>(), nullptr);
  ASSERT_NE(find<HomeLayer>(), nullptr);
  step();
  EXPECT_EQ(dialog(), nullptr);
  // The home menu has used up the first appearance, so coming back to it in this run offers
  // nothing.
  EXPECT_FALSE(core().firstView());
}

TEST_F(HomeTest, TheFirstLaunchOffersAllEightLanguagesByTheirOwnNames) {
  struct Case {
    const char* code;
    const char* name;
  } cases[] = {{"en", "English"},  {"vi", "Ti\u1EBFng Vi\u1EC7t"}, {"cn", "\u4E2D\u6587"},
               {"es", "Espa\u00F1ol"}, {"pt", "Portugu\u00EAs"},      {"it", "Italiano"},
               {"fi", "Suomi"},    {"id", "Bahasa Indonesia"}};
  // A language added to the choices fails here until its name is added to the cases.
  ASSERT_EQ(std::size(kLanguageChoices), std::size(cases));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    setting().setCountOpen(1);
    // The previous round used up the first appearance, so it is given back along with a launch
    // count of 1.
    core().firstView(true);
    show(HomeScene::create());
    ASSERT_NE(find<LanguageLayer>(), nullptr);
    int tag = 0;
    for (const LanguageChoice& choice : kLanguageChoices)
      if (std::string(choice.code) == c.code) tag = choice.tag;
    engine::MenuItem* button = item(tag);
    ASSERT_NE(button, nullptr);
    auto* name = find<LabelBmEx>(button);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->string(), c.name);
    // Every button inside the window.
    const engine::Rect box = button->worldBoundingBox();
    EXPECT_GE(box.minX(), 0);
    EXPECT_LE(box.maxX(), window().width);
    ASSERT_TRUE(press(tag));
    step();
    EXPECT_EQ(quorvane::AppCore::Language.langCode(), c.code);
    EXPECT_EQ(setting().language(), c.code);
    ASSERT_NE(find<HomeLayer>(), nullptr);
  }
  // The options' language dialog marks the current one: the grey band.
  setting().setCountOpen(5);
  // Start 5 is neither the first, which asks for the language, nor a fourth one, which asks for a
  // rating, so the menu can be pressed.
  show(HomeScene::create());
  ASSERT_TRUE(press(HomeLayer::kOptionsTag));
  ASSERT_TRUE(press(OptionLayer::kLanguageTag));
  ASSERT_EQ(dialogTag(), OptionLayer::kLanguageDialog);
  int marked = 0;
  for (const LanguageChoice& choice : kLanguageChoices) {
    engine::MenuItem* button = item(choice.tag);
    ASSERT_NE(button, nullptr) << choice.code;
    // The current language is recognised by its button having three children; the others lack that
    // number.
    const bool dot = find<LabelBmEx>(button) && button->children().size() > 0 &&
                     find<LabelBmEx>(button)->parent()->children().size() == 3;  // band, name, dot
    marked += dot;
    // "id" is the last language picked in the loop above and so the current one.
    EXPECT_EQ(dot, std::string(choice.code) == "id") << choice.code;
  }
  EXPECT_EQ(marked, 1);
}

TEST_F(HomeTest, FourthStartAsksForARatingOnceARun) {
  openHome(4, false);
  step();
  EXPECT_EQ(dialogTag(), HomeLayer::kLikeDialog);
  EXPECT_TRUE(core().rateAsked);
  // Declining the rating leads straight to the feedback offer.
  ASSERT_TRUE(press(HomeLayer::kAnswerNo));
  EXPECT_EQ(dialogTag(), HomeLayer::kFeedbackDialog);
  ASSERT_TRUE(press(HomeLayer::kAnswerNo));
  stepFrames(2);
  EXPECT_EQ(dialog(), nullptr);
  // Declining both questions leaves the rating at 0, so a later fourth start may ask again.
  EXPECT_EQ(setting().rateApp(), 0);
  EXPECT_TRUE(openedUrls().empty());

  // Home again in the same run: nothing is offered a second time.
  show(LevelScene::create());
  show(HomeScene::create());
  // Several frames pass so that an offer made a little late would still be caught.
  stepFrames(5);
  EXPECT_EQ(dialog(), nullptr);
}

TEST_F(HomeTest, DeclinedRatingComesBackEveryFourthStart) {
  struct Case {
    int launches;
    int rated;
    bool asked;
  } cases[] = {{12, 0, true}, {13, 0, false}, {8, 1, false}, {16, 2, false}};
  for (const Case& c : cases) {
    core().firstView(true);
    // Together with firstView this imitates a new run of the game. Without the reset, a prompt
    // shown in the first case would keep it from the later ones, whatever their numbers.
    core().rateAsked = false;
    openHome(c.launches, false, c.rated);
    step();
    EXPECT_EQ(dialogTag() == HomeLayer::kLikeDialog, c.asked) << "start " << c.launches;
    // Called in the cases without a prompt as well, where there is no dialog to close.
    SceneEx::closeDlg();
  }
}

TEST_F(HomeTest, AcceptingTheRatingRemembersIt) {
  openHome(4, false);
  step();
  ASSERT_TRUE(press(HomeLayer::kAnswerYes));
  stepFrames(2);
  EXPECT_EQ(dialog(), nullptr);
  EXPECT_EQ(setting().rateApp(), 1);
  EXPECT_EQ(openedUrls(),
            std::vector<std::string>{quorvane::DeploymentSettings::shared().storePage()});
}

TEST_F(HomeTest, SendingFeedbackWritesToTheDeploymentsAddress) {
  openHome(8, false);
  step();
  ASSERT_TRUE(press(HomeLayer::kAnswerNo));
  ASSERT_EQ(dialogTag(), HomeLayer::kFeedbackDialog);
  ASSERT_TRUE(press(HomeLayer::kAnswerYes));
  stepFrames(2);
  EXPECT_EQ(dialog(), nullptr);
  EXPECT_EQ(setting().rateApp(), 2);
  const std::vector<std::string> opened = openedUrls();
  ASSERT_EQ(opened.size(), 1u);
  // rfind() with position 0 can match at the start alone, so this tests for a prefix.
  EXPECT_EQ(opened[0].rfind("mailto:", 0), 0u) << opened[0];
  EXPECT_NE(opened[0].find("example.invalid"), std::string::npos) << opened[0];
}

TEST_F(HomeTest, EighthStartWithAnAwardDueShowsTheAwardThenTheRating) {
  // Start 8 meets both conditions. The award goes first, and rateAsked stays false until the
  // rating prompt is really shown.
  openHome(8, true);
  step();
  ASSERT_EQ(dialogTag(), HomeLayer::kDailyAwardDialog);
  EXPECT_FALSE(core().rateAsked);
  const int before = setting().coins();
  ASSERT_TRUE(press(2));
  // The award closes 1.5 s after the press, so 1.6 s is enough for the rating prompt to follow it.
  wait(1.6f);
  EXPECT_EQ(dialogTag(), HomeLayer::kLikeDialog);
  const int won = setting().coins() - before;
  EXPECT_TRUE(won == 100 || won == 200 || won == 400 || won == 800) << won;
  EXPECT_EQ(badgeCoins(find<HomeLayer>()->coinBadge()), setting().coins());
}

TEST_F(HomeTest, AnAwardIsOfferedFromTheSecondStartWhenDue) {
  // 2 is past the first start but not a multiple of four, so the award comes without a rating
  // prompt.
  openHome(2, true);
  step();
  EXPECT_EQ(dialogTag(), HomeLayer::kDailyAwardDialog);
}

TEST_F(HomeTest, EscapeClosesEveryDialogThatHasACloseOrCancelControl) {
  openHome(5, false);
  HomeLayer* home = find<HomeLayer>();
  ASSERT_NE(home, nullptr);

  // No dialog: the exit question; Escape answers it with "stay".
  back();
  EXPECT_EQ(dialogTag(), HomeLayer::kExitDialog);
  // The second Escape must count as "stay": it closes the question and leaves the director
  // running.
  back();
  EXPECT_EQ(dialog(), nullptr);
  EXPECT_FALSE(director().ending());

  auto message = [] {
    SceneEx::showDlg(MsgDialog::createWithText("A message", 300), GetCoinsOptionDialog::kMessageDialog);
  };
  // The gift code is opened from free coins, which hears its answer.
  auto giftCode = [this] {
    if (auto* coins = dynamic_cast<GetCoinsOptionDialog*>(dialog())) coins->showGetGiftDialog();
  };
  // Each case opens one dialog on the empty home screen. The daily award is the one that Escape
  // must leave open, as it has no close or cancel control.
  struct Case {
    const char* name;
    std::function<void()> open;
    int tag;
    bool closes;
  } cases[] = {
      {"help", [home] { home->showHelpDialog(); }, HomeLayer::kHelpDialog, true},
      {"high scores", [home] { home->showHighscoreDialog(); }, HomeLayer::kHighScoreDialog, true},
      {"rate prompt", [home] { home->showDlgLike(); }, HomeLayer::kLikeDialog, true},
      {"feedback prompt", [home] { home->showFeedbackDialog(); }, HomeLayer::kFeedbackDialog, true},
      {"free coins", [home] { home->showGetCoinsDialog(); }, HomeLayer::kGetCoinsDialog, true},
      {"message box", message, GetCoinsOptionDialog::kMessageDialog, true},
      {"daily award", [home] { home->showDailyAwardDialog(); }, HomeLayer::kDailyAwardDialog, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.open();
    step();
    ASSERT_EQ(dialogTag(), c.tag);
    back();
    EXPECT_EQ(dialog() == nullptr, c.closes);
    // Escape must not pass through a dialog and end the game.
    EXPECT_FALSE(director().ending());
    while (dialog()) SceneEx::closeDlg();
    // The loop above also removes the award that Escape left open; the next opener would do
    // nothing over it.
    step();
  }

  // Over free coins, Escape takes the gift code away first.
  home->showGetCoinsDialog();
  step();
  giftCode();
  step();
  ASSERT_EQ(dialogTag(), GetCoinsOptionDialog::kGiftDialog);
  // One Escape takes away one dialog, so the free coins need a second one.
  back();
  EXPECT_EQ(dialogTag(), HomeLayer::kGetCoinsDialog);
  back();
  EXPECT_EQ(dialog(), nullptr);

  // Leaving ends the game.
  back();
  ASSERT_TRUE(press(HomeLayer::kAnswerLeave));
  EXPECT_TRUE(director().ending());
}

TEST_F(HomeTest, OpenersDoNothingOverAnotherDialog) {
  openHome(5, false);
  HomeLayer* home = find<HomeLayer>();
  home->showHelpDialog();
  step();
  home->showGetCoinsDialog();
  home->showDailyAwardDialog();
  home->showDlgLike();
  EXPECT_FALSE(home->showExitDialog());
  // A count of 1 shows that the refused dialogs were not put beneath the help either.
  EXPECT_EQ(running()->dialogCount(), 1u);
  EXPECT_EQ(dialogTag(), HomeLayer::kHelpDialog);
}

TEST_F(HomeTest, TheBadgeShowsTheNewTotalAfterFreeCoins) {
  setting().setCoins(40);
  openHome(5, false);
  HomeLayer* home = find<HomeLayer>();
  EXPECT_EQ(badgeCoins(home->coinBadge()), 40);
  ASSERT_TRUE(press(HomeLayer::kGetCoinsTag));
  ASSERT_EQ(dialogTag(), HomeLayer::kGetCoinsDialog);
  ASSERT_TRUE(press(GetCoinsOptionDialog::kFacebookTag));
  // 40 + 300 = 340 is stored at once, while the badge behind the dialog keeps its old number.
  // Closing the dialog is what brings the badge up to date.
  EXPECT_EQ(setting().coins(), 340);
  EXPECT_EQ(badgeCoins(home->coinBadge()), 40);  // until the dialog closes
  back();
  EXPECT_EQ(dialog(), nullptr);
  EXPECT_EQ(badgeCoins(home->coinBadge()), 340);
  EXPECT_EQ(home->coinBadge()->parent(), home);
}

TEST_F(HomeTest, ButtonsLeadToTheirScreens) {
  openHome(5, false);
  ASSERT_TRUE(press(HomeLayer::kOptionsTag));
  step();
  EXPECT_NE(find<OptionLayer>(), nullptr);
  // Options take the place of the home menu as a layer, whereas Play below changes the running
  // scene.
  EXPECT_EQ(find<HomeLayer>(), nullptr);
  ASSERT_TRUE(press(OptionLayer::kBackTag));
  step();
  ASSERT_NE(find<HomeLayer>(), nullptr);
  ASSERT_TRUE(press(HomeLayer::kPlayTag));
  stepFrames(2);
  EXPECT_NE(dynamic_cast<LevelScene*>(director().runningScene()), nullptr);
}

TEST_F(HomeTest, HomeAnimationsKeepTheirHomeTimings) {
  show(HomeScene::create());
  struct Case {
    const char* file;
    float duration;
  } cases[] = {{"f_chay.aep.sprite", 0.2f}, {"w_chay.aep.sprite", 0.2f}, {"b_di.aep.sprite", 0.3f},
               {"d_chay.aep.sprite", 0.3f}, {"r_dung.aep.sprite", 0.5f}};
  for (const Case& c : cases) {
    quorvane::AEAnime* anime =
        GameControl::SpriteMng.getAnime(ScreenSolution::getImgStd(c.file).c_str());
    ASSERT_NE(anime, nullptr) << c.file;
    EXPECT_FLOAT_EQ(anime->duration(), c.duration) << c.file;
  }
  // Ten animations are loaded in all; the five above are those whose length is checked.
  EXPECT_EQ(GameControl::SpriteMng.count(), 10u);
}

TEST_F(HomeTest, TheChaseLoopsEveryEighteenSeconds) {
  show(HomeScene::create());
  HomeBgLayer* bg = find<HomeBgLayer>();
  ASSERT_NE(bg, nullptr);
  const float s = ScreenSolution::getScaleFitByDesign();
  // Turns a design x at a fixed height of 80 into a window position, so the expected places hold
  // for any window size.
  auto at = [](float x) { return ScreenSolution::getPointByDesign(x, 80); };
  // Each leg lasts six seconds. The duck and fox run left, the fox and wolf run right, the wolf
  // and bear run left, and after 3 x 6 = 18 seconds the first pair returns as the fourth leg. The
  // negative scale mirrors the sprites on the way right.
  struct Leg {
    GameSprite* leader;
    GameSprite* chaser;
    float leaderFrom, chaserFrom;
    float scaleX;
  } legs[] = {{bg->duck(), bg->fox(), 960, 1120, s},
              {bg->fox(), bg->wolf(), -160, -320, -s},
              {bg->wolf(), bg->bear(), 960, 1120, s},
              {bg->duck(), bg->fox(), 960, 1120, s}};
  for (int i = 0; i < 4; ++i) {
    const Leg& leg = legs[i];
    SCOPED_TRACE(i);
    EXPECT_TRUE(leg.leader->available());
    EXPECT_TRUE(leg.chaser->available());
    int shown = 0;
    // Adding the visible flags counts the animals on screen: the leg's pair and no one else.
    for (GameSprite* a : {bg->duck(), bg->fox(), bg->wolf(), bg->bear()}) shown += a->visible();
    EXPECT_EQ(shown, 2);
    EXPECT_FLOAT_EQ(leg.leader->scaleX(), leg.scaleX);
    EXPECT_EQ(leg.chaser->status(), GameSprite::kStateRun);
    // Half way: about 640 units along (each leg starts a frame after the
    // last ends), always 160 apart.
    wait(3.0f);
    // A start at a positive x means a run to the left. From 960 the middle is 960 - 640 = 320, and
    // from -160 it is -160 + 640 = 480.
    const float dir = leg.leaderFrom > 0 ? -1.0f : 1.0f;
    // The margin of 20 absorbs the frames lost between legs, a few units each at about 213 units a
    // second. The gap below is held to 0.5, because both animals lag by the same amount.
    EXPECT_NEAR(leg.leader->x(), at(leg.leaderFrom + dir * 640).x, 20.0f);
    EXPECT_NEAR(leg.chaser->x() - leg.leader->x(), at(leg.chaserFrom).x - at(leg.leaderFrom).x, 0.5f);
    EXPECT_NEAR(leg.leader->y(), at(0).y, 0.01f);
    // Runs out the second half of the leg, so the next round starts on the next pair; after the
    // last leg there is nothing to wait for.
    if (i < 3) wait(3.0f);
  }
}

TEST_F(HomeTest, TheChaseStopsWhileThePageIsPaused) {
  show(HomeScene::create());
  HomeBgLayer* bg = find<HomeBgLayer>();
  wait(1.0f);
  bg->stPause();
  const float x = bg->duck()->x();
  wait(1.0f);
  // The duck must stand still for the whole second, not just slow down.
  EXPECT_FLOAT_EQ(bg->duck()->x(), x);
  bg->stResume();
  wait(1.0f);
  // The duck runs from right to left, so a smaller x shows that it has moved on.
  EXPECT_LT(bg->duck()->x(), x);
}
