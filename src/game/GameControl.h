#pragma once
// The play controller. For now it only holds the animation cache that the
// play screen, the home screen and every actor share.
#include "anim/SpriteManager.h"

class GameControl {
 public:
  static quorvane::SpriteManager SpriteMng;
};
