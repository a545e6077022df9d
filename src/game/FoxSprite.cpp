#include "game/FoxSprite.h"

FoxSprite* FoxSprite::create() {
  return static_cast<FoxSprite*>(finishCreate(new FoxSprite(), kFox));
}
