#pragma once
// Rewarded videos. Without a video network nothing is ever available.
class Ads {
 public:
  static bool isAvailableMovie();
  static bool playMovie();
};
