#pragma once
// Rewarded videos. On Android the app's video network answers through the
// Java activity; the desktop has no network, unless a deployment switches on
// the simulated one for demonstrations (SimulatedVideoNetwork).
#include <string>

class Ads {
 public:
  // The core's registry tag of the video-completed listener.
  static constexpr int kRewardListenerTag = 2;

  // Main thread.
  static bool isAvailableMovie();
  static bool playMovie();

  // Any thread: the network granted a reward. Only plain data crosses here;
  // on the main thread the tag-2 listener then receives an engine array of
  // an integer box (the amount) and a string box (the type). Dropped when no
  // such listener is registered or no scene is running.
  static void rewardedCoins(int amount, std::string type);
};
