#pragma once
// A clock of the top bar: its icon and the whole seconds left beside it.
#include "game/HudNumber.h"

class LimitView : public HudCounter {
 public:
  // Null when the frame is not in the sprite-frame cache.
  static LimitView* create(const char* frame, float limit);
  using HudCounter::init;
  virtual bool init(const char* frame, float limit);

  float limit() const { return limit_; }
  float value() const { return value_; }
  void value(float v);
  void updateText();

 private:
  LimitView() = default;
  friend struct engine::NodeFactory;

  float limit_ = 0;
  float value_ = 0;
};
