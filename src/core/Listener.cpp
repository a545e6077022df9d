#include "core/Listener.h"

namespace quorvane {

Listener::~Listener() {
  if (component_) component_->release();
}

void Listener::component(engine::Ref* c) {
  if (c) c->retain();
  if (component_) component_->release();
  component_ = c;
}

void Listener::doCallBackO(engine::Ref* obj) const {
  if (target_ && callBackO_) (target_->*callBackO_)(obj);
}

void Listener::doCallBackND(engine::Node* node, void* data) const {
  if (target_ && callBackND_) (target_->*callBackND_)(node, data);
}

}  // namespace quorvane
