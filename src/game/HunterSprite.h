#pragma once
// A hunter (the hunter kind, or any kind of the hunter class): aims at its
// prey and shoots instead of running at it.
#include "game/GameSprite.h"

class HunterSprite : public GameSprite {
 public:
  static HunterSprite* create(int typeId = kHunter);  // autoreleased, or null

  using GameSprite::prey;
  // Takes aim at p without moving.
  void prey(GameSprite* p);
  // Turns to face the prey (the art faces left at positive scale).
  void focus2Prey();

 private:
  HunterSprite() = default;
  friend struct engine::NodeFactory;
};
