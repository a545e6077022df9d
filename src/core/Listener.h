#pragma once
// A callback holder: a target node and one of two member-function shapes,
// with an optional retained object carried along. Plain, owned by whoever
// made it (or by the core's registry once added there).
#include "engine/scene/Node.h"

namespace quorvane {

using CallBack = void (engine::Node::*)();
using CallBackO = void (engine::Node::*)(engine::Ref*);
using CallBackND = void (engine::Node::*)(engine::Node*, void*);

// Turns a derived class's member into the stored shape, e.g.
// callbackND(&MyDialog::videoDone).
template <class T>
CallBackND callbackND(void (T::*fn)(engine::Node*, void*)) {
  return static_cast<CallBackND>(fn);
}
template <class T>
CallBackO callbackO(void (T::*fn)(engine::Ref*)) {
  return static_cast<CallBackO>(fn);
}
template <class T>
CallBack callback(void (T::*fn)()) {
  return static_cast<CallBack>(fn);
}

class Listener {
 public:
  Listener() = default;
  Listener(engine::Node* target, CallBackO fn) : target_(target), callBackO_(fn) {}
  Listener(engine::Node* target, CallBackND fn) : target_(target), callBackND_(fn) {}
  Listener(int tag, engine::Node* target, CallBackO fn) : tag_(tag), target_(target), callBackO_(fn) {}
  Listener(int tag, engine::Node* target, CallBackND fn)
      : tag_(tag), target_(target), callBackND_(fn) {}
  ~Listener();
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;

  int tagId() const { return tag_; }
  void tagId(int tag) { tag_ = tag; }
  // Null once the target has died.
  engine::Node* obj() const { return target_.get(); }
  void obj(engine::Node* target) { target_ = target; }
  CallBackO callBackO() const { return callBackO_; }
  void callBackO(CallBackO fn) { callBackO_ = fn; }
  CallBackND callBackND() const { return callBackND_; }
  void callBackND(CallBackND fn) { callBackND_ = fn; }
  engine::Ref* component() const { return component_.get(); }
  // Retains the new component and releases the previous one.
  void component(engine::Ref* c);

  // Each does nothing without a target or without its callback.
  void doCallBackO(engine::Ref* obj) const;
  void doCallBackND(engine::Node* node, void* data) const;

 private:
  int tag_ = 0;
  engine::WeakRef<engine::Node> target_;  // main thread only
  CallBackO callBackO_ = nullptr;
  CallBackND callBackND_ = nullptr;
  engine::RefPtr<engine::Ref> component_;
};

}  // namespace quorvane
