#include "game/HunterSprite.h"

HunterSprite* HunterSprite::create() {
  return engine::makeNode<HunterSprite>(kHunter);
}

void HunterSprite::prey(GameSprite* p) {
  if (p != prey_ && p) showComment("c_res.psd");
  prey_ = p;
}

void HunterSprite::focus2Prey() {
  if (!prey_) return;
  if ((prey_->x() - x()) * scaleX() > 0) setScaleX(-scaleX());
}
