#pragma once
// What the top-bar views share: an icon with a number row to its right at
// about mid-height. The quota and the clock views differ only in what
// number they show and when.
#include "engine/scene/Sprite.h"

class SpriteNum;

class HudCounter : public engine::Sprite {
 public:
  SpriteNum* numberRow() const { return number_; }

 protected:
  HudCounter() = default;
  // The icon from the frame cache and the row showing `shown`; false when
  // the frame is missing.
  bool initCounter(const char* frame, int shown);
  void show(int n);

 private:
  SpriteNum* number_ = nullptr;  // a child
};
