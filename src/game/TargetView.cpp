#include "game/TargetView.h"

#include "engine/render/SpriteFrame.h"
#include "game/HudNumber.h"
#include "ui/SpriteNum.h"

TargetView* TargetView::create(const char* frame, int target) {
  return engine::makeNode<TargetView>(frame, target);
}

bool TargetView::init(const char* frame, int target) {
  if (!frame) return false;
  engine::SpriteFrame* icon = engine::SpriteFrameCache::get().find(frame);
  if (!icon || !initWithFrame(icon)) return false;
  target_ = target;
  number_ = addHudNumber(this, target_);
  return true;
}

void TargetView::value(int v) {
  if (v < 0 || v == value_) return;
  value_ = v;
  updateText();
}

void TargetView::updateText() {
  if (number_) number_->setNum(value_);
}
