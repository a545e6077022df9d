// The rewarded-video report: from a Java thread, through the exported
// function, to the core's tag-2 listener on the main thread.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JavaVm.h"
#include "RewardProbe.h"
#include "core/Ads.h"
#include "device/AndroidOs.h"

namespace {

// Must match the text the exported function logs, since its occurrences are counted as calls.
constexpr const char* kLogLine = "Java_net_quorvane_ads_AdsManager_callRewardedCoins: start function";

// Moves on by one character after each match, so overlapping matches count too: aa occurs twice in
// aaa.
size_t countOf(const std::string& text, const std::string& piece) {
  size_t n = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

}  // namespace

// The core and scene of RewardTest come up before the JVM is fetched, and go down after AndroidOs
// has let go of it.
class RewardBridgeTest : public RewardTest {
 protected:
  void SetUp() override {
    RewardTest::SetUp();
    env_ = testjvm::env();
    ASSERT_NE(env_, nullptr) << testjvm::startError();
  }
  void TearDown() override {
    os::AndroidOs::setJavaVM(nullptr);
    RewardTest::TearDown();
  }

  // AdsManager.rewardFromThread: `times` reports from one Java thread, joined.
  void rewardFromJavaThread(int amount, const std::string& type, int times) {
    jclass ads = env_->FindClass("net/quorvane/ads/AdsManager");
    ASSERT_NE(ads, nullptr);
    jmethodID method = env_->GetStaticMethodID(ads, "rewardFromThread", "(ILjava/lang/String;I)V");
    ASSERT_NE(method, nullptr);
    // Built by the device layer's own conversion, so the test's UTF-8 text makes the full trip to
    // Java and back.
    jstring text = os::AndroidOs::newJavaString(env_, type);
    env_->CallStaticVoidMethod(ads, method, amount, text, times);
    EXPECT_FALSE(env_->ExceptionCheck());
    env_->ExceptionClear();
    env_->DeleteLocalRef(text);
    env_->DeleteLocalRef(ads);
  }

  JNIEnv* env_ = nullptr;
};

TEST_F(RewardBridgeTest, ARewardReportedTwiceReachesTheListenerTwiceOnTheMainThread) {
  RewardProbe* probe = registerProbe();
  // Capturing starts before the Java call so that the log lines of both reports are caught.
  testing::internal::CaptureStderr();
  rewardFromJavaThread(40, "coins \u00e9\U0001F98A", 2);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(countOf(log, kLogLine), 2u) << log;

  // The Java thread only posted; nothing has been delivered yet.
  EXPECT_TRUE(probe->rewards.empty());
  // Frames have to run for the main thread to take the posted rewards from its queue.
  stepFrames(3);
  ASSERT_EQ(probe->rewards.size(), 2u);
  for (const RewardProbe::Reward& r : probe->rewards) {
    EXPECT_TRUE(r.onMainThread);
    EXPECT_EQ(r.sender, probe);
    // Two entries: the amount and the type text.
    EXPECT_EQ(r.count, 2u);
    EXPECT_EQ(r.amount, 40);
    EXPECT_EQ(r.type, "coins \u00e9\U0001F98A");
  }
  // Two rewards of 40; a lost or repeated delivery would change the sum.
  EXPECT_EQ(probe->coins, 80);
  // Each array was kept for its delivery and let go after it.
  stepFrames(2);
  // The probe holds only weak references, so an array still alive here would be held by something
  // else.
  for (const RewardProbe::Reward& r : probe->rewards) EXPECT_TRUE(r.array.expired());
  EXPECT_EQ(engine::MainThreadQueue::get().pending(), 0u);
}

// The probe stays in the scene but is no longer registered, so its empty list shows that delivery
// goes by the listener tag.
TEST_F(RewardBridgeTest, ARewardWithNoListenerIsDropped) {
  RewardProbe* probe = registerProbe();
  quorvane::AppCore::current()->removeListener(Ads::kRewardListenerTag);
  testing::internal::CaptureStderr();
  rewardFromJavaThread(25, "coins", 1);
  testing::internal::GetCapturedStderr();
  stepFrames(3);
  EXPECT_TRUE(probe->rewards.empty());
  // The reward was taken from the queue and dropped, not left waiting for a listener.
  EXPECT_EQ(engine::MainThreadQueue::get().pending(), 0u);

  // A listener registered afterwards does not receive the old reward.
  registerProbe();
  stepFrames(3);
  EXPECT_TRUE(probe->rewards.empty());
}

TEST_F(RewardBridgeTest, AMissingTypeTextArrivesEmpty) {
  RewardProbe* probe = registerProbe();
  testing::internal::CaptureStderr();
  // Called directly from C++ on the main thread, with null for both the class and the type text.
  // The amount must still get through, with an empty text beside it.
  Java_net_quorvane_ads_AdsManager_callRewardedCoins(env_, nullptr, 5, nullptr);
  testing::internal::GetCapturedStderr();
  stepFrames(3);
  ASSERT_EQ(probe->rewards.size(), 1u);
  EXPECT_EQ(probe->rewards[0].amount, 5);
  EXPECT_EQ(probe->rewards[0].type, "");
}
