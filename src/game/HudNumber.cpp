#include "game/HudNumber.h"

#include "core/ScreenSolution.h"
#include "ui/SpriteNum.h"

SpriteNum* addHudNumber(engine::Sprite* icon, int n) {
  SpriteNum* number = SpriteNum::create(n);
  if (!number) return nullptr;
  number->setAnchor({0.0f, 0.5f});
  number->setScale(quorvane::ScreenSolution::getScaleFitByStd());
  number->setPosition(quorvane::ScreenSolution::getPointD2S(35, 17));
  icon->add(number);
  return number;
}
