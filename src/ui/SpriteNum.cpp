#include "ui/SpriteNum.h"

#include "core/Utility.h"

SpriteGroup::Frames SpriteNum::framesFor(int n) {
  Frames frames;
  for (char c : quorvane::Utility::toString(n)) frames.push_back(std::string(1, c) + ".psd");
  return frames;
}

SpriteNum* SpriteNum::create(int n) {
  auto* number = new SpriteNum();
  if (!number->init(framesFor(n))) {
    delete number;
    return nullptr;
  }
  number->num_ = n;
  number->autorelease();
  return number;
}

bool SpriteNum::setNum(int n) {
  if (!change(framesFor(n))) return false;
  num_ = n;
  return true;
}
