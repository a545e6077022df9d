#include "game/LimitView.h"

LimitView* LimitView::create(const char* frame, float limit) {
  return engine::makeNode<LimitView>(frame, limit);
}

bool LimitView::init(const char* frame, float limit) {
  limit_ = limit;
  value_ = limit;
  return initCounter(frame, static_cast<int>(value_));
}

void LimitView::value(float v) {
  // Set on every rule tick; the digits change once a second.
  const bool sameSecond = static_cast<int>(v) == static_cast<int>(value_);
  value_ = v;
  if (!sameSecond) updateText();
}

void LimitView::updateText() {
  show(static_cast<int>(value_));
}
