#pragma once
// A hole: an actor that ends its move here comes out at the linked cell.
#include "engine/scene/Sprite.h"
#include "game/MatrixElement.h"

class HoleBg : public engine::Sprite {
 public:
  // Cells in GL rows. Null when the frame is not in the sprite-frame cache.
  static HoleBg* create(const char* frame, quorvane::MatrixElement cell,
                        quorvane::MatrixElement link);
  using engine::Sprite::init;
  virtual bool init(const char* frame, quorvane::MatrixElement cell, quorvane::MatrixElement link);

  quorvane::MatrixElement* cellAt() { return &cellAt_; }
  quorvane::MatrixElement* link() { return &link_; }

 private:
  HoleBg() = default;
  friend struct engine::NodeFactory;
  quorvane::MatrixElement cellAt_;
  quorvane::MatrixElement link_;
};
