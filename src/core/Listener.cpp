/*
 * Keeps the carried object and passes calls on to a live target through the stored callback of the
 * matching shape.
 */
#include "core/Listener.h"

namespace quorvane {

Listener::~Listener() = default;

void Listener::component(engine::Ref* c) { component_ = c; }

void Listener::doCallBackO(engine::Ref* obj) const {
  if (engine::Node* target = target_.get(); target && callBackO_) (target->*callBackO_)(obj);
}

void Listener::doCallBackND(engine::Node* node, void* data) const {
  if (engine::Node* target = target_.get(); target && callBackND_) (target->*callBackND_)(node, data);
}

}  // namespace quorvane
