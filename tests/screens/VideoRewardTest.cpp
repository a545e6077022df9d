// Free coins with a video ready (the desktop's simulated network): the video
// row takes the second place, and its reward reaches the open dialog.
#include "ScreensFixture.h"
#include "core/SimulatedVideoNetwork.h"
#include "dialogs/GetCoinsOptionDialog.h"
#include "screens/LevelLayer.h"
#include "screens/LevelScene.h"
#include "ui/SpriteNum.h"

class VideoRewardTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(quorvane::DeploymentSettings::shared().loadText(
        "<deployment><videoAdsSimulation>true</videoAdsSimulation>"
        "<videoAdsSeconds>0</videoAdsSeconds><videoAdsRewardCoins>120</videoAdsRewardCoins>"
        "</deployment>"));
    show(LevelScene::create());
  }
  void TearDown() override {
    SimulatedVideoNetwork::get().waitUntilDone();
    ScreensTest::TearDown();
  }
};

TEST_F(VideoRewardTest, TheVideoRowComesSecondAndItsRewardIsCounted) {
  setting().setCoins(10);
  ASSERT_TRUE(press(LevelLayer::kGetCoinsTag));
  auto* coins = dynamic_cast<GetCoinsOptionDialog*>(dialog());
  ASSERT_NE(coins, nullptr);
  // From the bottom: the gift code, the video, the social page, the coins.
  engine::Node* video = coins->menu()->childByTag(GetCoinsOptionDialog::kVideoTag);
  ASSERT_NE(video, nullptr);
  const float gift = coins->menu()->childByTag(GetCoinsOptionDialog::kGiftTag)->y();
  const float social = coins->menu()->childByTag(GetCoinsOptionDialog::kFacebookTag)->y();
  EXPECT_LT(gift, video->y());
  EXPECT_LT(video->y(), social);
  EXPECT_LT(social, coins->coinDisplay()->y());

  ASSERT_TRUE(press(GetCoinsOptionDialog::kVideoTag));
  EXPECT_FALSE(video->visible());  // once per opening
  ASSERT_NE(core().getListener(GetCoinsOptionDialog::kVideoListenerTag), nullptr);
  SimulatedVideoNetwork::get().waitUntilDone();
  stepFrames(3);
  EXPECT_EQ(setting().coins(), 130);
  EXPECT_EQ(find<SpriteNum>(coins->coinDisplay())->num(), 130);

  back();  // the level list closes it
  EXPECT_EQ(dialog(), nullptr);
  stepFrames(2);
  EXPECT_EQ(core().getListener(GetCoinsOptionDialog::kVideoListenerTag), nullptr);
  EXPECT_EQ(find<SpriteNum>(find<LevelLayer>()->coinBadge())->num(), 130);
}
