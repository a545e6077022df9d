// The daily award, free coins, gift codes and help.
#include <algorithm>
#include <set>

#include "ScreensFixture.h"
#include "dialogs/GetCoinsOptionDialog.h"
#include "dialogs/GiftCodeDialog.h"
#include "dialogs/HelpDialog.h"
#include "dialogs/MsgDialog.h"
#include "engine/base/Boxed.h"
#include "engine/base/RefArray.h"
#include "engine/text/TextField.h"
#include "online/GiftCodePack.h"
#include "screens/DailyAwardDialog.h"
#include "screens/LevelLayer.h"
#include "screens/LevelScene.h"
#include "ui/LabelBmEx.h"
#include "ui/SpriteNum.h"
#include "ui/ViewPage.h"

using quorvane::AppCore;
using quorvane::ScreenSolution;

// Opens the award, free coins, gift code and help dialogs over a running LevelScene and checks
// what they do to the coins and to the pile of dialogs. SetUp() shows the scene, open() lays a
// dialog over it and lets some time pass, and the tests then press items by tag. Results are read
// from the shared settings, the topmost dialog and the digits on screen. Answers from the gift
// server and the video are passed straight to the dialogs' callbacks, so these tests need no
// network. Dialogs lie on top of each other, and closing one uncovers the one below.
class DialogsTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    // A fatal failure in the base SetUp() returns from that function alone, so without this check
    // a scene would be shown on a half-built fixture.
    if (HasFatalFailure()) return;
    show(LevelScene::create());
  }

  template <class D>
  D* open(D* dialog, int tag) {
    // An ASSERT macro returns without a value and so cannot be used in a function that returns a
    // pointer.
    EXPECT_NE(dialog, nullptr);
    SceneEx::showDlg(dialog, tag);
    wait(0.2f);
    return dialog;
  }
  GetCoinsOptionDialog* openCoins() {
    return open(GetCoinsOptionDialog::create(), LevelLayer::kGetCoinsDialog);
  }
  // The option rows from the bottom up, as item tags.
  std::vector<int> rows(GetCoinsOptionDialog* coins) {
    // Pairs compare by their first member, so sorting orders the rows by height and the tag breaks
    // ties: (100, 7) comes before (160, 2). Hidden items and the close button are left out.
    std::vector<std::pair<float, int>> found;
    for (engine::Node* child : coins->menu()->children())
      if (child->tag() != GetCoinsOptionDialog::kCloseTag && child->visible())
        found.push_back({child->y(), child->tag()});
    std::sort(found.begin(), found.end());
    std::vector<int> tags;
    for (const auto& f : found) tags.push_back(f.second);
    return tags;
  }
  int shownCoins(GetCoinsOptionDialog* coins) {
    auto* digits = find<SpriteNum>(coins->coinDisplay());
    // A missing display gives -1, which differs from a real balance of 0.
    return digits ? digits->num() : -1;
  }
};

TEST_F(DialogsTest, ADailyAwardAddsOneAmountAndClosesOneAndAHalfSecondsLater) {
  std::set<int> seen;
  // Twelve rounds press each of the four boxes three times, as round % 4 picks box 0 in rounds 0,
  // 4 and 8, and give enough draws to see several amounts.
  for (int round = 0; round < 12; ++round) {
    // Taking the award marks it as taken for today, so it has to be made due again in each round.
    awardDue(true);
    auto* award = open(DailyAwardDialog::create(), 19);
    bool closed = false;
    // Plays the part of the screen that owns the award: its callback notes the call and closes the
    // dialog. The RefPtr below keeps it alive while the award waits to call it.
    struct Closer : engine::Node {
      bool* flag;
      void done(engine::Node*, void*) {
        *flag = true;
        SceneEx::closeDlg();
      }
    };
    engine::RefPtr<Closer> closer(engine::makeNode<Closer>());
    closer->flag = &closed;
    award->registCallback(closer.get(), quorvane::callbackND(&Closer::done));
    const int before = setting().coins();
    ASSERT_TRUE(press(round % 4));
    const int won = setting().coins() - before;
    // The difference must be a single amount, so 100 + 200 = 300 from two boxes would fail.
    ASSERT_TRUE(won == 100 || won == 200 || won == 400 || won == 800) << won;
    seen.insert(won);
    EXPECT_TRUE(award->isCoinsChange());
    EXPECT_FALSE(setting().dailyAward());  // taken today
    for (engine::Node* child : award->menu()->children()) {
      auto* item = static_cast<engine::MenuItem*>(child);
      // The pressed box disappears and the others are disabled, which leaves no second box to
      // take.
      if (child->tag() == round % 4) {
        EXPECT_FALSE(item->visible());
      } else {
        EXPECT_FALSE(item->enabled());
      }
    }
    wait(1.3f);  // 1.5 s after the press, counting the tap's frames
    EXPECT_FALSE(closed);
    wait(0.2f);
    EXPECT_TRUE(closed);
    step();
  }
  // Demanding all four amounts from twelve random draws would fail by chance now and then.
  EXPECT_GE(seen.size(), 3u);  // the pick is random
}

TEST_F(DialogsTest, SocialOptionsComeOneAtATime) {
  // The settings decide the social row: facebook comes first, twitter takes its place once
  // facebook is 1, and with both at 1 neither is offered. The expected rows run from the bottom
  // up, so the gift code stands first.
  struct Case {
    int facebook, twitter;
    std::vector<int> rows;
  } cases[] = {{0, 0, {GetCoinsOptionDialog::kGiftTag, GetCoinsOptionDialog::kFacebookTag}},
               {1, 0, {GetCoinsOptionDialog::kGiftTag, GetCoinsOptionDialog::kTwitterTag}},
               {1, 1, {GetCoinsOptionDialog::kGiftTag}}};
  // A negative height means not measured yet: the first case stores its value and the later ones
  // are compared with it.
  float coinsY = -1;
  for (const Case& c : cases) {
    setting().likeFacebook(c.facebook);
    setting().followTwitter(c.twitter);
    GetCoinsOptionDialog* coins = openCoins();
    EXPECT_EQ(rows(coins), c.rows) << c.facebook << c.twitter;
    // Without a video the social row is second from the bottom; the coins
    // stand above the rows at one height, the social row reserved or not.
    if (c.rows.size() > 1) {
      EXPECT_GT(coins->menu()->childByTag(c.rows[1])->y(), coins->menu()->childByTag(c.rows[0])->y());
    }
    if (coinsY < 0) coinsY = coins->coinDisplay()->y();
    EXPECT_FLOAT_EQ(coins->coinDisplay()->y(), coinsY);
    EXPECT_EQ(coins->menu()->childByTag(GetCoinsOptionDialog::kVideoTag), nullptr);
    SceneEx::closeDlg();
    step();
  }
}

TEST_F(DialogsTest, SocialRewardsArePaidOnceOnOpeningThePage) {
  setting().setCoins(5);
  GetCoinsOptionDialog* coins = openCoins();
  ASSERT_TRUE(press(GetCoinsOptionDialog::kFacebookTag));
  // The 300 coins are added by the press itself, 5 + 300 = 305, and the same press sets the flag
  // that stops a second payment.
  EXPECT_EQ(setting().coins(), 305);
  EXPECT_EQ(setting().likeFacebook(), 1);
  EXPECT_TRUE(coins->isCoinsChange());
  EXPECT_EQ(shownCoins(coins), 305);
  // The display must still hang on the dialog's body after it has changed its number.
  EXPECT_EQ(coins->coinDisplay()->parent(), coins->body());
  EXPECT_EQ(item(GetCoinsOptionDialog::kFacebookTag), nullptr);  // hidden
  SceneEx::closeDlg();
  step();

  // The dialog is opened afresh now that facebook is 1, which brings up the twitter row.
  coins = openCoins();
  ASSERT_TRUE(press(GetCoinsOptionDialog::kTwitterTag));
  EXPECT_EQ(setting().coins(), 605);
  EXPECT_EQ(setting().followTwitter(), 1);
  const quorvane::DeploymentSettings& deploy = quorvane::DeploymentSettings::shared();
  EXPECT_EQ(openedUrls(), (std::vector<std::string>{deploy.facebookPage(), deploy.twitterPage()}));
}

TEST_F(DialogsTest, NoVideoMeansAMessageAndNothingElse) {
  GetCoinsOptionDialog* coins = openCoins();
  const int before = setting().coins();
  // The video row is absent without a video, so it cannot be pressed; the callback is called
  // directly with a sender that carries its tag.
  engine::Node* sender = engine::Node::create();
  sender->setTag(GetCoinsOptionDialog::kVideoTag);
  coins->menuCallbackFree(sender);
  ASSERT_EQ(dialogTag(), GetCoinsOptionDialog::kMessageDialog);
  auto* message = dynamic_cast<MsgDialog*>(dialog());
  ASSERT_NE(message, nullptr);
  EXPECT_NE(message->exitButton(), nullptr);
  ASSERT_TRUE(press(MsgDialog::kExitTag));
  stepFrames(2);
  EXPECT_EQ(dialog(), coins);
  EXPECT_EQ(setting().coins(), before);
  EXPECT_FALSE(coins->isCoinsChange());
}

TEST_F(DialogsTest, AVideoRewardAddsItsAmountAndTheListenerDiesWithTheDialog) {
  GetCoinsOptionDialog* coins = openCoins();
  setting().setCoins(10);
  // The reward holds the amount first and its label second. Two deliveries of 75 on a balance of
  // 10 give 10 + 75 + 75 = 160.
  engine::RefArray* reward = engine::RefArray::create();
  reward->add(engine::IntBox::create(75));
  reward->add(engine::StringBox::create("coins"));
  coins->adsVideo_Completed(nullptr, reward);
  coins->adsVideo_Completed(nullptr, reward);  // each delivery counts
  EXPECT_EQ(setting().coins(), 160);
  EXPECT_EQ(shownCoins(coins), 160);
  EXPECT_TRUE(coins->isCoinsChange());

  // The listener points at the dialog. It has to leave the core when the dialog is released, or a
  // later event would call a destroyed object.
  core().addListener(new quorvane::Listener(GetCoinsOptionDialog::kVideoListenerTag, coins,
                                            quorvane::callbackND(&GetCoinsOptionDialog::adsVideo_Completed)));
  SceneEx::closeDlg();
  stepFrames(3);  // released after the frame it was closed in
  EXPECT_EQ(core().getListener(GetCoinsOptionDialog::kVideoListenerTag), nullptr);
}

TEST_F(DialogsTest, TheGiftCodeButtonOpensTheGiftDialogWithTheKeyboard) {
  openCoins();
  ASSERT_TRUE(press(GetCoinsOptionDialog::kGiftTag));
  ASSERT_EQ(dialogTag(), GetCoinsOptionDialog::kGiftDialog);
  auto* gift = dynamic_cast<GiftCodeDialog*>(dialog());
  ASSERT_NE(gift->field(), nullptr);
  EXPECT_TRUE(gift->field()->keyboardAttached());
  EXPECT_EQ(gift->field()->placeholder(), AppCore::Language.getItem("giftcode_title"));
  ASSERT_TRUE(press(GiftCodeDialog::kCloseTag));
  stepFrames(2);
  EXPECT_EQ(dialogTag(), LevelLayer::kGetCoinsDialog);
}

TEST_F(DialogsTest, AnAcceptedCodeClosesBothTheMessageAndTheGiftDialog) {
  setting().setCoins(20);
  GetCoinsOptionDialog* coins = openCoins();
  ASSERT_TRUE(press(GetCoinsOptionDialog::kGiftTag));
  auto* gift = dynamic_cast<GiftCodeDialog*>(dialog());
  ASSERT_NE(gift, nullptr);
  engine::RefPtr<GiftCodePack> pack(GiftCodePack::create("KESTRUNE-500"));
  pack->valid(true);
  pack->coins(500);
  // Hands over the filled pack as if the server had just answered.
  gift->onPostFinish(pack.get());
  EXPECT_EQ(setting().coins(), 520);
  ASSERT_EQ(dialogTag(), GiftCodeDialog::kMessageDialog);
  auto* message = static_cast<MsgDialog*>(dialog());
  auto* text = dynamic_cast<LabelBmEx*>(message->contentMsg());
  ASSERT_NE(text, nullptr);
  EXPECT_NE(text->string().find("500"), std::string::npos) << text->string();
  ASSERT_TRUE(press(MsgDialog::kExitTag));
  stepFrames(2);
  // One press has removed two dialogs, so the free coins dialog is on top again and already shows
  // 20 + 500 = 520.
  EXPECT_EQ(dialog(), coins);
  EXPECT_EQ(shownCoins(coins), 520);
  EXPECT_TRUE(coins->isCoinsChange());
}

TEST_F(DialogsTest, AGiftFromTheServerNeverTakesCoinsNorWrapsTheBalance) {
  struct Case { int balance, gift, after; };
  // A gift of -300 leaves the 20 coins alone. 999999000 + 5000 would be 1000004000, so the balance
  // stops at 999999999.
  for (const Case c : {Case{20, -300, 20}, Case{999999000, 5000, 999999999}}) {
    setting().setCoins(c.balance);
    openCoins();
    ASSERT_TRUE(press(GetCoinsOptionDialog::kGiftTag));
    auto* gift = dynamic_cast<GiftCodeDialog*>(dialog());
    ASSERT_NE(gift, nullptr);
    engine::RefPtr<GiftCodePack> pack(GiftCodePack::create("ODD"));
    pack->valid(true);
    pack->coins(c.gift);
    gift->onPostFinish(pack.get());
    EXPECT_EQ(setting().coins(), c.after) << c.gift;
    // The message, the gift dialog and the free coins may lie on top of each other here; closing
    // three times clears the scene for the next case.
    SceneEx::closeDlg();
    SceneEx::closeDlg();
    SceneEx::closeDlg();
    stepFrames(2);
  }
}

TEST_F(DialogsTest, AWrongCodeKeepsTheGiftDialogOpenForAnotherTry) {
  openCoins();
  ASSERT_TRUE(press(GetCoinsOptionDialog::kGiftTag));
  auto* gift = dynamic_cast<GiftCodeDialog*>(dialog());
  ASSERT_NE(gift, nullptr);
  // The keyboard is attached when the dialog opens. Taking it away first makes the check at the
  // end prove that closing the message attached it again.
  gift->field()->detachKeyboard();
  GiftCodePack* refused = GiftCodePack::create("WRONG");
  refused->valid(false);
  gift->onPostFinish(refused);
  ASSERT_EQ(dialogTag(), GiftCodeDialog::kMessageDialog);
  auto* text = dynamic_cast<LabelBmEx*>(static_cast<MsgDialog*>(dialog())->contentMsg());
  EXPECT_EQ(text->string(), AppCore::Language.getItem("giftcode_error"));
  ASSERT_TRUE(press(MsgDialog::kExitTag));
  stepFrames(2);
  EXPECT_EQ(dialog(), gift);
  EXPECT_TRUE(gift->field()->keyboardAttached());
  EXPECT_FALSE(gift->isCoinsChange());
}

TEST_F(DialogsTest, WithNoServerTheGiftDialogSaysSoAndKeepsOneCloseButton) {
  openCoins();
  ASSERT_TRUE(press(GetCoinsOptionDialog::kGiftTag));
  auto* gift = dynamic_cast<GiftCodeDialog*>(dialog());
  ASSERT_NE(gift, nullptr);
  ASSERT_TRUE(press(GiftCodeDialog::kPostTag));  // no server here: no answer at all
  EXPECT_EQ(dialog(), gift) << "no message box over it";
  // The notice is part of the gift dialog itself, which is why no message box appears in the pile.
  auto* text = dynamic_cast<LabelBmEx*>(gift->unreachableText());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->string(), AppCore::Language.getItem("giftcode_unreachable"));
  EXPECT_FALSE(gift->field()->keyboardAttached());
  std::vector<engine::MenuItem*> shown;
  findAll<engine::MenuItem>(gift, shown);
  // Hidden buttons are still in the tree, so they are dropped before counting what the player can
  // press.
  shown.erase(std::remove_if(shown.begin(), shown.end(), [](engine::MenuItem* i) { return !i->visible(); }),
              shown.end());
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]->tag(), GiftCodeDialog::kCloseTag);
  back();
  EXPECT_EQ(dialogTag(), LevelLayer::kGetCoinsDialog) << "Escape closes it";
}

TEST_F(DialogsTest, SuccessTextTakesTheAmountAsText) {
  EXPECT_EQ(GiftCodeDialog::successText("Got %d coins", 500), "Got 500 coins");
  // The text is not used as a printf format. Without a %d it comes back unchanged, whereas printf
  // would take the 5 for a pointer at %s.
  EXPECT_EQ(GiftCodeDialog::successText("Got %s coins %n", 5), "Got %s coins %n");
}

TEST_F(DialogsTest, HelpOpensOnTheAskedPage) {
  struct Case {
    int page;
    int shown;
  } cases[] = {{1, 0}, {3, 2}, {7, 6}, {9, 0}, {0, 0}};
  // Pages are asked for from 1 but indexed from 0, so page 3 is index 2. Page 9 and page 0 are out
  // of range and fall back to index 0.
  for (const Case& c : cases) {
    HelpDialog* help = HelpDialog::create();
    ASSERT_NE(help, nullptr);
    help->showPage(c.page);
    open(help, 7);
    wait(0.3f);
    ViewPage* pager = help->pager();
    ASSERT_NE(pager, nullptr);
    EXPECT_EQ(pager->getPages()->count(), 7u);
    EXPECT_EQ(pager->currentPageIdx(), c.shown) << c.page;
    auto* page = static_cast<engine::Node*>(pager->getPages()->at(static_cast<size_t>(c.shown)));
    // The index could be right while another page is in view, so the page's own x must also lie in
    // the middle of the pager.
    EXPECT_NEAR(page->x(), pager->contentSize().width / 2, 0.5f) << c.page;
    SceneEx::closeDlg();
    step();
  }
}

TEST_F(DialogsTest, HelpPagesSwipeInsideTheirClip) {
  HelpDialog* help = open(HelpDialog::create(), 7);
  ViewPage* pager = help->pager();
  const engine::Rect r = pager->worldBoundingBox();
  const engine::Vec2 mid{r.midX(), r.midY()};
  // A drag to the left over 60% of the pager's width moves on by one page, from index 0 to 1.
  drag(mid, mid - engine::Vec2{r.size.width * 0.6f, 0}, 6);
  wait(0.3f);
  EXPECT_EQ(pager->currentPageIdx(), 1);
  // The close button must still answer after the pager has handled a drag.
  ASSERT_TRUE(press(HelpDialog::kCloseTag));
}
