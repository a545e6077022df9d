// Rewarded videos on the desktop: no network unless a deployment asks for
// the simulated one, which reports its reward from a thread of its own.
#include "core/SimulatedVideoNetwork.h"

#include <gtest/gtest.h>

#include "RewardProbe.h"
#include "core/Ads.h"
#include "core/DeploymentSettings.h"

namespace {

// Wraps a fragment of settings in the root element, so a test spells out just the values it
// depends on.
void deploy(const std::string& values) {
  quorvane::DeploymentSettings::shared().loadText("<deployment>" + values + "</deployment>");
}

}  // namespace

class SimulatedAdsTest : public RewardTest {
 protected:
  void TearDown() override {
    // The video reports from its own thread, so that thread has to finish before the settings are
    // cleared and the base fixture goes away. Otherwise a late reward could land in the next test.
    SimulatedVideoNetwork::get().waitUntilDone();
    quorvane::DeploymentSettings::shared().clear();
    RewardTest::TearDown();
  }
};

TEST_F(SimulatedAdsTest, TheDesktopHasNoVideosByDefault) {
  deploy("<serverUrl>http://127.0.0.1:1</serverUrl>");
  EXPECT_FALSE(Ads::isAvailableMovie());
  EXPECT_FALSE(Ads::playMovie());
  deploy("<videoAdsSimulation>false</videoAdsSimulation>");
  EXPECT_FALSE(Ads::isAvailableMovie());
}

TEST_F(SimulatedAdsTest, ASimulatedVideoRewardsTheListenerOnTheMainThread) {
  deploy("<videoAdsSimulation>true</videoAdsSimulation><videoAdsRewardCoins>30</videoAdsRewardCoins>"
         "<videoAdsSeconds>0</videoAdsSeconds>");
  RewardProbe* probe = registerProbe();
  ASSERT_TRUE(Ads::isAvailableMovie());
  ASSERT_TRUE(Ads::playMovie());
  SimulatedVideoNetwork::get().waitUntilDone();
  // The network is done by now, yet the probe has heard nothing: the reward waits for a frame to
  // carry it over to the main thread.
  EXPECT_TRUE(probe->rewards.empty());
  stepFrames(3);
  ASSERT_EQ(probe->rewards.size(), 1u);
  EXPECT_TRUE(probe->rewards[0].onMainThread);
  EXPECT_EQ(probe->rewards[0].amount, 30);
  EXPECT_EQ(probe->rewards[0].type, SimulatedVideoNetwork::kRewardType);

  // Another video after the first has finished.
  ASSERT_TRUE(Ads::playMovie());
  SimulatedVideoNetwork::get().waitUntilDone();
  stepFrames(3);
  // The probe adds up its rewards, so two videos at 30 coins each make 60.
  EXPECT_EQ(probe->coins, 60);
}

TEST_F(SimulatedAdsTest, BadSettingsGiveTheDefaults) {
  // In turn: empty, not a number, negative, zero, trailing letters and a number too large for 32
  // bits. Each must fall back to the default as a whole, so "12x" doesn't count as 12.
  for (const char* bad : {"", "abc", "-5", "0", "12x", "999999999999"}) {
    deploy(std::string("<videoAdsRewardCoins>") + bad + "</videoAdsRewardCoins>");
    EXPECT_EQ(SimulatedVideoNetwork::rewardCoins(), SimulatedVideoNetwork::kDefaultReward) << bad;
  }
  // A floating-point parser may well accept "nan" and "inf", so they need refusing apart from
  // plain garbage. "61" is well formed but still gives the default.
  for (const char* bad : {"", "nan", "inf", "-1", "61", "2s"}) {
    deploy(std::string("<videoAdsSeconds>") + bad + "</videoAdsSeconds>");
    EXPECT_EQ(SimulatedVideoNetwork::playSeconds(), SimulatedVideoNetwork::kDefaultSeconds) << bad;
  }
  deploy("<videoAdsRewardCoins>250</videoAdsRewardCoins><videoAdsSeconds>1.5</videoAdsSeconds>");
  EXPECT_EQ(SimulatedVideoNetwork::rewardCoins(), 250);
  // 1.5 is exact in binary, so comparing with plain equality is sound here.
  EXPECT_EQ(SimulatedVideoNetwork::playSeconds(), 1.5);
}

TEST_F(SimulatedAdsTest, TheShippedSettingsNameTheActivityAndLeaveVideosOff) {
  // Reads the settings asset itself instead of a text made up by the test, so a change to that
  // asset can fail here.
  ASSERT_TRUE(quorvane::DeploymentSettings::shared().loadAsset());
  EXPECT_FALSE(quorvane::DeploymentSettings::shared().androidActivityClass().empty());
  EXPECT_FALSE(Ads::isAvailableMovie());
  EXPECT_FALSE(Ads::playMovie());
}
