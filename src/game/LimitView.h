#pragma once
// A clock of the top bar: its icon and the whole seconds left beside it.
#include "engine/scene/Sprite.h"

class SpriteNum;

class LimitView : public engine::Sprite {
 public:
  // Null when the frame is not in the sprite-frame cache.
  static LimitView* create(const char* frame, float limit);
  using engine::Sprite::init;
  virtual bool init(const char* frame, float limit);

  float limit() const { return limit_; }
  float value() const { return value_; }
  void value(float v);
  void updateText();
  SpriteNum* numberRow() const { return number_; }

 private:
  LimitView() = default;
  friend struct engine::NodeFactory;

  float limit_ = 0;
  float value_ = 0;
  SpriteNum* number_ = nullptr;  // a child
};
