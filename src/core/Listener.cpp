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
  if (engine::Node* target = target_.get(); target && callBackO_) (target->*callBackO_)(obj);
}

void Listener::doCallBackND(engine::Node* node, void* data) const {
  if (engine::Node* target = target_.get(); target && callBackND_) (target->*callBackND_)(node, data);
}

}  // namespace quorvane
