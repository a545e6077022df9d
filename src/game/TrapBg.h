#pragma once
// A trap: catches one actor, then stays sprung.
#include "engine/scene/Sprite.h"
#include "game/MatrixElement.h"

class TrapBg : public engine::Sprite {
 public:
  // Cell in GL rows. Null when the frame is not in the sprite-frame cache.
  static TrapBg* create(const char* frame, quorvane::MatrixElement cell);
  using engine::Sprite::init;
  virtual bool init(const char* frame, quorvane::MatrixElement cell);

  quorvane::MatrixElement* cellAt() { return &cellAt_; }
  bool available() const { return available_; }
  void available(bool on) { available_ = on; }

 private:
  TrapBg() = default;
  friend struct engine::NodeFactory;
  quorvane::MatrixElement cellAt_;
  bool available_ = true;
};
