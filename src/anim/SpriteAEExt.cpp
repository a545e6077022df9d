#include "anim/SpriteAEExt.h"

SpriteAEExt* SpriteAEExt::create(quorvane::AEAnime* anime, float duration) {
  SpriteAEExt* sprite = new SpriteAEExt();
  if (!sprite->init() || !sprite->init(anime, duration)) {
    sprite->release();
    return nullptr;
  }
  sprite->autorelease();
  return sprite;
}
