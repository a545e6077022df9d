#pragma once
// A menu item drawn from sprite frames: clicks and grows while pressed.
#include <string>

#include "engine/input/Menu.h"

class Button : public engine::MenuItem {
 public:
  static constexpr int kIconTag = 126;
  static constexpr int kScaleActionTag = 0x5ca1e;

  static Button* create(const char* frame, Callback callback);
  static Button* create(const char* frame, const char* frame2, Callback callback);
  static Button* create(engine::Node* background, engine::Node* icon, Callback callback);

  virtual bool initWithSpriteFrame(const char* frame, Callback callback);
  virtual bool initWithSpriteFrame(const char* frame, const char* frame2, Callback callback);
  virtual bool initWithSprite(engine::Node* background, engine::Node* icon, Callback callback);

  int value() const { return value_; }
  void value(int v) { value_ = v; }

  // Adds the child at the centre of the button's content size.
  void addChild(engine::Node* child);

  // Widens the frame (its middle) so `text`, centred on it, keeps clear of
  // the round ends.
  void fitText(const engine::Node* text);

  // Tints the background and every face on it (a locked level is grey).
  void tint(engine::Color3 color);

  void selected() override;
  void unselected() override;

  // Adds a button to a menu under `tag` (local z-order 0); with an icon, the
  // icon is centred on it under kIconTag. Returns the button or null.
  static Button* addToMenu(engine::Menu* menu, int tag, Button* button);
  static Button* addToMenu(engine::Menu* menu, int tag, Button* button, engine::Node* icon);

 protected:
  Button() = default;
  friend struct engine::NodeFactory;

 private:
  void scaleTo(float target);
  int value_ = 0;
  float restScale_ = -1;                // set when first pressed
  std::string frame_;                   // the background's frame, when made from one
  engine::Node* background_ = nullptr;  // a child
};
