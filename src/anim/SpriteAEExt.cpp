/*
 * Hands the document and play time to makeNode, which builds the sprite.
 */
#include "anim/SpriteAEExt.h"

SpriteAEExt* SpriteAEExt::create(quorvane::AEAnime* anime, float duration) {
  return engine::makeNode<SpriteAEExt>(anime, duration);
}
