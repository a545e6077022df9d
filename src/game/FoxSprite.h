#pragma once
// The player's fox (type 0).
#include "game/GameSprite.h"

class FoxSprite : public GameSprite {
 public:
  static FoxSprite* create();  // autoreleased, or null

 private:
  FoxSprite() = default;
  friend struct engine::NodeFactory;
};
