#pragma once
// A row of sprite frames laid left to right without gaps, bottoms aligned.
#include <string>
#include <vector>

#include "engine/scene/Sprite.h"

class SpriteGroup : public engine::Sprite {
 public:
  using Frames = std::vector<std::string>;

  // The names end with a null pointer; a null first name gives an empty group.
  static SpriteGroup* create(const char* first, ...);
  static SpriteGroup* create(const Frames& frames);

  using engine::Sprite::init;
  virtual bool init(const Frames& frames);
  // Replaces the row; false (row unchanged) when a frame is unknown.
  virtual bool change(const Frames& frames);

 protected:
  SpriteGroup() = default;
  friend struct engine::NodeFactory;
};
