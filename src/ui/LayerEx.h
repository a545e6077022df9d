#pragma once
// A screen layer with a ready-made menu for its buttons and back-key
// handling (key codes 6 and 7).
#include "engine/input/Menu.h"
#include "engine/scene/Layer.h"

class Button;

class LayerEx : public engine::Layer {
 public:
  static constexpr int kMenuZ = 1;

  static LayerEx* create();  // window-sized
  static LayerEx* create(engine::Size size);

  bool init() override;
  virtual void onKeyBackClicked() {}
  virtual bool init(engine::Size size);
  virtual Button* addMenuItemFrame(int tag, const char* frame);
  virtual Button* addMenuItemFrame(int tag, const char* frame, const char* frame2);
  virtual Button* addMenuItemFrame(int tag, const char* frame, engine::Node* icon);
  // Screens override it and dispatch on the sender's tag.
  virtual void menuCallback(engine::Node* /*sender*/) {}
  // Puts `layer` in this layer's place (same parent, same position).
  virtual void switchTo(engine::Node* layer);
  virtual void stPause();
  virtual void stResume();

  void onKeyReleased(int code) override;

  bool isStPause() const { return stPause_; }
  engine::Menu* menu() const { return menu_; }

 protected:
  LayerEx() = default;
  friend struct engine::NodeFactory;

 private:
  engine::Menu* menu_ = nullptr;  // a child
  bool stPause_ = false;
};
