#pragma once
// The desktop's stand-in for a rewarded-video network, for demonstrations.
// Off unless the deployment says "videoAdsSimulation" = true. When on, a
// "video" plays for "videoAdsSeconds" (0-60, default 3) on a thread of its
// own and then reports "videoAdsRewardCoins" coins (1-100000, default 100)
// from that thread, the way the Java side does. It is handed whom to report
// to, so that it knows nothing of its caller (Ads).
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "core/VideoNetwork.h"

class SimulatedVideoNetwork final : public VideoNetwork {
 public:
  static constexpr int kDefaultReward = 100;
  static constexpr int kMaxReward = 100000;
  static constexpr double kDefaultSeconds = 3.0;
  static constexpr double kMaxSeconds = 60.0;
  static constexpr const char* kRewardType = "coins";

  static SimulatedVideoNetwork& get();
  ~SimulatedVideoNetwork() override;  // a video still playing is cut short, unrewarded

  // Main thread.
  bool enabled() const;
  bool isAvailable() const override;  // on, and no video playing
  // The reporter is called on the player's thread with the coins and
  // kRewardType. False when not available or no reporter.
  bool play(Reporter report) override;
  bool playing() const;
  // Blocks until the current video has finished and reported.
  void waitUntilDone();

  // The settings as read (bad or missing values give the defaults).
  static int rewardCoins();
  static double playSeconds();

 private:
  SimulatedVideoNetwork();
  void run(Reporter report, int coins, double seconds);

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::thread player_;
  bool playing_ = false;
  bool stopping_ = false;
};
