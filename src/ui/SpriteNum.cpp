/*
 * Shows an integer by turning its characters into frame names for SpriteGroup; -12 asks for
 * "-.psd", "1.psd" and "2.psd".
 */
#include "ui/SpriteNum.h"

#include "core/Utility.h"

SpriteGroup::Frames SpriteNum::framesFor(int n) {
  Frames frames;
  for (char c : quorvane::Utility::toString(n)) frames.push_back(std::string(1, c) + ".psd");
  return frames;
}

SpriteNum* SpriteNum::create(int n) {
  return engine::makeNode<SpriteNum>(n);
}

bool SpriteNum::init(int n) {
  if (!SpriteGroup::init(framesFor(n))) return false;
  num_ = n;
  return true;
}

bool SpriteNum::setNum(int n) {
  if (!change(framesFor(n))) return false;
  // Stored after the row has changed, so num() matches what is drawn.
  num_ = n;
  return true;
}
