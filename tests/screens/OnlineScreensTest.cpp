// The menus against servers on 127.0.0.1, through the real clients: gift
// codes (an accepted code of 500 coins and a wrong one) and the analytics
// events of the home screen.
#include <chrono>
#include <functional>

#include "GiftServer.h"
#include "ScreensFixture.h"
#include "dialogs/GetCoinsOptionDialog.h"
#include "dialogs/GiftCodeDialog.h"
#include "dialogs/MsgDialog.h"
#include "engine/services/HttpClient.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/text/TextField.h"
#include "online/GameAnalyticsCom.h"
#include "online/GameServer.h"
#include "screens/HomeLayer.h"
#include "screens/HomeScene.h"
#include "screens/LevelLayer.h"
#include "screens/LevelScene.h"
#include "ui/LabelBmEx.h"
#include "ui/SpriteNum.h"

using quorvane::AppCore;

// Both fixtures start a local GiftServer with canned replies and point the game's own online code
// at it through an HttpClient they own. Gift codes find the server through the deployment
// settings, analytics through a base address set directly. Since replies take real time, redeem
// and events take turns waiting on the main thread queue and stepping a frame, until the result is
// there or ten seconds have passed. The tests then look at coins and dialogs, or at the paths and
// bodies the server received.
class GiftCodeServerTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so it has to be checked
    // before going on.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(server_.listening());
    ASSERT_TRUE(quorvane::DeploymentSettings::shared().loadText(
        "<deployment><serverUrl>" + server_.baseUrl() + "</serverUrl></deployment>"));
    // Comes after loadText, so the local address is already in the settings when the online
    // configuration is loaded.
    core().loadConfigOnline();
    ASSERT_NE(core().gameServer(), nullptr);
    core().gameServer()->httpClient(&client_);
    setting().setCoins(30);
    show(LevelScene::create());
    ASSERT_TRUE(press(LevelLayer::kGetCoinsTag));
    // Both dialogs are kept by pointer, so the tests can tell which of them is on top after a
    // message closes.
    coins_ = dynamic_cast<GetCoinsOptionDialog*>(dialog());
    ASSERT_NE(coins_, nullptr);
    ASSERT_TRUE(press(GetCoinsOptionDialog::kGiftTag));
    gift_ = dynamic_cast<GiftCodeDialog*>(dialog());
    ASSERT_NE(gift_, nullptr);
    ASSERT_NE(gift_->field(), nullptr);
  }

  // Types the code and presses "Redeem"; true once the answer is shown.
  bool redeem(const std::string& code) {
    gift_->field()->setString(code);
    if (!press(GiftCodeDialog::kPostTag)) return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // An accepted code and a wrong one both end in the message dialog, so true means answered, not
    // accepted. False means the button could not be pressed or the deadline passed.
    while (dialogTag() != GiftCodeDialog::kMessageDialog) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      engine::MainThreadQueue::get().waitForPosts(std::chrono::milliseconds(20));
      step();
    }
    return true;
  }
  // Empty when the top dialog is not a MsgDialog or its content is not a LabelBmEx.
  std::string message() {
    auto* box = dynamic_cast<MsgDialog*>(dialog());
    auto* text = box ? dynamic_cast<LabelBmEx*>(box->contentMsg()) : nullptr;
    return text ? text->string() : "";
  }

  // A wrong code also gets status 200, only with an empty object, so the game has to tell the two
  // apart by the body.
  GiftServer server_{[](const std::string& path) {
    if (path.find("/mobile/GetGift?") == 0 && path.find("giftCode=SPRING500") != std::string::npos)
      return GiftServer::Reply{200, R"({"code": "COINS=500", "key": "spring"})"};
    return GiftServer::Reply{200, "{}"};
  }};
  // Declared after server_ and therefore destroyed before it.
  engine::HttpClient client_;
  GetCoinsOptionDialog* coins_ = nullptr;
  GiftCodeDialog* gift_ = nullptr;
};

TEST_F(GiftCodeServerTest, AnAcceptedCodeAddsItsCoinsAndClosesBothDialogs) {
  ASSERT_TRUE(redeem("SPRING500"));
  // 30 coins from SetUp plus the 500 of the reply.
  EXPECT_EQ(setting().coins(), 530);
  EXPECT_NE(message().find("500"), std::string::npos) << message();
  bool asked = false;
  for (const std::string& path : server_.paths())
    asked = asked || path.find("gameCode=KESTRUNE") != std::string::npos;
  EXPECT_TRUE(asked);

  engine::RefPtr<GiftCodeDialog> closed(gift_);  // looked at after it has gone
  ASSERT_TRUE(press(MsgDialog::kExitTag));
  stepFrames(2);
  // Leaving the message closes the gift dialog as well, which puts the free-coins dialog back on
  // top.
  EXPECT_EQ(dialog(), coins_);
  EXPECT_EQ(closed->parent(), nullptr);
  EXPECT_FALSE(closed->field()->keyboardAttached());
  EXPECT_EQ(find<SpriteNum>(coins_->coinDisplay())->num(), 530);
  // The level list's badge follows once the free-coins dialog closes.
  back();
  EXPECT_EQ(dialog(), nullptr);
  EXPECT_EQ(find<SpriteNum>(find<LevelLayer>()->coinBadge())->num(), 530);
}

TEST_F(GiftCodeServerTest, AWrongCodeShowsTheErrorAndLeavesTheFieldToEdit) {
  ASSERT_TRUE(redeem("WRONG"));
  EXPECT_EQ(setting().coins(), 30);
  EXPECT_EQ(message(), AppCore::Language.getItem("giftcode_error"));
  ASSERT_TRUE(press(MsgDialog::kExitTag));
  stepFrames(2);
  // After a wrong code only the message goes; the same gift dialog is on top again with its
  // keyboard attached.
  EXPECT_EQ(dialog(), gift_);
  EXPECT_TRUE(gift_->field()->keyboardAttached());
  EXPECT_FALSE(gift_->isCoinsChange());
}

// The events of the home screen, as the analytics service receives them.
class HomeEventsTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(service_.listening());
    AppCore::GA.baseUrl(service_.baseUrl());
    AppCore::GA.httpClient(&client_);
  }
  void TearDown() override {
    // AppCore::GA is static and outlives the test, so it must let go of client_ before the fixture
    // destroys it.
    AppCore::GA.httpClient(nullptr);
    ScreensTest::TearDown();
  }
  // The bodies once `count` events have arrived (bounded wait).
  std::string events(size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // On a timeout the bodies received so far are still returned, and the searches in the tests
    // then fail and print them.
    while (service_.bodies().size() < count && std::chrono::steady_clock::now() < deadline) {
      engine::MainThreadQueue::get().waitForPosts(std::chrono::milliseconds(20));
      step();
    }
    std::string all;
    for (const std::string& body : service_.bodies()) all += body + "\n";
    return all;
  }

  GiftServer service_{[](const std::string&) { return GiftServer::Reply{200, "{}"}; }};
  engine::HttpClient client_;
};

TEST_F(HomeEventsTest, TheFirstHomeOfARunReportsTheStartAndTheAnswers) {
  setting().setCountOpen(4);
  awardDue(false);
  show(HomeScene::create());
  step();
  ASSERT_TRUE(press(HomeLayer::kAnswerNo));
  // The first no refuses the rating and the second the feedback; each sends an event of its own.
  ASSERT_TRUE(press(HomeLayer::kAnswerNo));
  // Four bodies: the /user request and the three events checked below, whose value 4 is the open
  // count set above.
  const std::string sent = events(4);
  bool user = false;
  // The length check comes first because size() - 5 would wrap around on a shorter path.
  for (const std::string& path : service_.paths())
    user = user || (path.size() >= 5 && path.compare(path.size() - 5, 5, "/user") == 0);
  EXPECT_TRUE(user);
  EXPECT_NE(sent.find("\"platform\": \"android\""), std::string::npos) << sent;
  EXPECT_NE(sent.find("\"event_id\": \"OpenGame\", \"value\": 4"), std::string::npos) << sent;
  EXPECT_NE(sent.find("\"event_id\": \"NoRateGame\", \"value\": 4"), std::string::npos) << sent;
  EXPECT_NE(sent.find("\"event_id\": \"NoFeedbackGame\", \"value\": 4"), std::string::npos) << sent;
}

TEST_F(HomeEventsTest, OpeningFreeCoinsReportsTheBalance) {
  setting().setCountOpen(5);
  // Here the home screen does not count as the first of the run, and a single body is waited for.
  core().firstView(false);
  setting().setCoins(75);
  show(HomeScene::create());
  ASSERT_TRUE(press(HomeLayer::kGetCoinsTag));
  const std::string sent = events(1);
  EXPECT_NE(sent.find("\"event_id\": \"OpenGetCoins\", \"area\": \"Home\", \"value\": 75"),
            std::string::npos)
      << sent;
}
