#pragma once
// A rewarded-video network as the ads see it. The ads are handed one (the
// device layer's on Android, the desktop's simulated stand-in otherwise)
// and never include where it lives, so the device layer may report to the
// ads without a circle.
#include <string>

class VideoNetwork {
 public:
  // Receives the coins and their type once a video was watched (any thread).
  using Reporter = void (*)(int amount, std::string type);

  virtual ~VideoNetwork() = default;

  // Main thread.
  virtual bool isAvailable() const = 0;
  // False when no video can be shown now.
  virtual bool play(Reporter report) = 0;
};
