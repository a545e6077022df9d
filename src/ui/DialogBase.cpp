/*
 * Remembers which node opened a dialog and passes button presses to it through a member function
 * pointer. A press is dropped when no handler is registered or the opener has gone.
 */
#include "ui/DialogBase.h"

DialogBase* DialogBase::create() { return engine::makeNode<DialogBase>(); }

DialogBase::~DialogBase() {
  target_.reset();
  callback_ = nullptr;
}

bool DialogBase::init() {
  if (!engine::Layer::init()) return false;
  setTouchEnabled(true, true);
  return true;
}

void DialogBase::registCallback(engine::Node* target, quorvane::CallBackND callback) {
  target_ = target;
  callback_ = callback;
}

void DialogBase::dialogResult(engine::Node* sender) {
  engine::Node* target = target_.get();
  if (!target || !callback_) return;
  engine::RefPtr<DialogBase> keep(this);  // the handler usually closes us
  (target->*callback_)(this, sender);
}
