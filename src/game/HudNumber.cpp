#include "game/HudNumber.h"

#include "core/ScreenSolution.h"
#include "engine/render/SpriteFrame.h"
#include "ui/SpriteNum.h"

bool HudCounter::initCounter(const char* frame, int shown) {
  if (!frame) return false;
  engine::SpriteFrame* icon = engine::SpriteFrameCache::get().find(frame);
  if (!icon || !initWithFrame(icon)) return false;
  setName("mark");  // the player reads the icon: nothing may run into it
  number_ = SpriteNum::create(shown);
  if (!number_) return true;
  number_->setAnchor({0.0f, 0.5f});
  // The view itself is scaled to the window; its number is drawn in the icon's pixels.
  number_->setPosition(quorvane::ScreenSolution::getPointD2S(35, 17));
  add(number_);
  return true;
}

void HudCounter::show(int n) {
  if (number_) number_->setNum(n);
}
