/*
 * Makes the player's fox node, handing kFox to the factory.
 */
#include "game/FoxSprite.h"

FoxSprite* FoxSprite::create() {
  return engine::makeNode<FoxSprite>(kFox);
}
