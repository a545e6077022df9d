/*
 * Keeps a quota and its current count, and passes each accepted new count to the inherited number
 * row.
 */
#include "game/TargetView.h"


TargetView* TargetView::create(const char* frame, int target) {
  return engine::makeNode<TargetView>(frame, target);
}

bool TargetView::init(const char* frame, int target) {
  target_ = target;
  return initCounter(frame, target_);
}

void TargetView::value(int v) {
  if (v < 0 || v == value_) return;
  // Stored first, because updateText shows value_.
  value_ = v;
  updateText();
}

void TargetView::updateText() {
  show(value_);
}
