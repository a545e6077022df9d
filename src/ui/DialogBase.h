#pragma once
// A full-screen layer that takes every touch while shown and reports its
// buttons to the node that opened it through one registered callback.
#include "core/Listener.h"
#include "engine/scene/Layer.h"

class DialogBase : public engine::Layer {
 public:
  static DialogBase* create();
  ~DialogBase() override;

  bool init() override;

  // Subclasses build their content in show().
  virtual void show() {}
  virtual void close() {}
  virtual void stPause() {}
  virtual void stResume() {}
  // The handler receives (this dialog, the pressed button).
  virtual void registCallback(engine::Node* target, quorvane::CallBackND callback);
  virtual void dialogResult(engine::Node* sender);

  bool onTouchBegan(const engine::Touch& /*touch*/) override { return true; }

  // Null once the opener has gone.
  engine::Node* callbackTarget() const { return target_.get(); }

 protected:
  DialogBase() = default;
  friend struct engine::NodeFactory;

 private:
  engine::WeakRef<engine::Node> target_;  // not retained; a gone opener is not called
  quorvane::CallBackND callback_ = nullptr;
};
