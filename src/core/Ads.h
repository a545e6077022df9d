#pragma once
// Rewarded videos. The network is handed in: on Android the device layer
// hands its own (the app's network, through the Java activity) when the
// library is loaded; the desktop has none, unless a deployment switches on
// the simulated one for demonstrations (SimulatedVideoNetwork).
#include <string>

class VideoNetwork;

class Ads {
 public:
  // The core's registry tag of the video-completed listener.
  static constexpr int kRewardListenerTag = 2;

  // Main thread. Null goes back to the simulated network; the network given
  // must outlive its use.
  static void useNetwork(VideoNetwork* network);
  static bool isAvailableMovie();
  static bool playMovie();

  // Any thread: the network granted a reward. Only plain data crosses here;
  // on the main thread the tag-2 listener then receives an engine array of
  // an integer box (the amount) and a string box (the type). Dropped when no
  // such listener is registered or no scene is running.
  static void rewardedCoins(int amount, std::string type);
};
