#include "game/LimitView.h"

#include "engine/render/SpriteFrame.h"
#include "game/HudNumber.h"
#include "ui/SpriteNum.h"

LimitView* LimitView::create(const char* frame, float limit) {
  return engine::makeNode<LimitView>(frame, limit);
}

bool LimitView::init(const char* frame, float limit) {
  if (!frame) return false;
  engine::SpriteFrame* icon = engine::SpriteFrameCache::get().find(frame);
  if (!icon || !initWithFrame(icon)) return false;
  limit_ = limit;
  value_ = limit;
  number_ = addHudNumber(this, static_cast<int>(value_));
  return true;
}

void LimitView::value(float v) {
  value_ = v;
  updateText();
}

void LimitView::updateText() {
  if (number_) number_->setNum(static_cast<int>(value_));
}
