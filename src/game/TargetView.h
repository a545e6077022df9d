#pragma once
// A quota of the top bar: an animal's icon and how many are still to catch.
#include "game/HudNumber.h"

class TargetView : public HudCounter {
 public:
  // Null when the frame is not in the sprite-frame cache.
  static TargetView* create(const char* frame, int target);
  using HudCounter::init;
  virtual bool init(const char* frame, int target);

  int targetVal() const { return target_; }
  int value() const { return value_; }
  // Negative counts and repeats of the stored value are ignored, so a
  // counter below zero leaves the last number shown.
  void value(int v);
  void updateText();

 private:
  TargetView() = default;
  friend struct engine::NodeFactory;

  int target_ = 0;
  int value_ = 0;
};
