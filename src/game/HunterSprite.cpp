/*
 * Aims and turns a hunter without moving it; prey holds the link that focus2Prey then reads.
 */
#include "game/HunterSprite.h"

HunterSprite* HunterSprite::create(int typeId) {
  return engine::makeNode<HunterSprite>(typeId);
}

void HunterSprite::prey(GameSprite* p) {
  if (p == prey()) return;
  if (p) showComment("c_res.psd");
  prey_ = p;
  if (p) p->linkedBy(this);
}

void HunterSprite::focus2Prey() {
  const GameSprite* target = prey();
  if (!target) return;
  // Flips when the prey lies behind: prey 60 to the right at scale 1 gives 60 > 0, so the scale
  // becomes -1.
  if ((target->x() - x()) * scaleX() > 0) setScaleX(-scaleX());
}
