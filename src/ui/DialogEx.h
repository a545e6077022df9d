#pragma once
// The standard dialog: a dimmed background and a framed body that slides
// in from below the screen.
#include "engine/input/Menu.h"
#include "engine/scene/Sprite.h"
#include "ui/DialogBase.h"

class Button;

class DialogEx : public DialogBase {
 public:
  static constexpr int kShadeTag = 1;
  static constexpr uint8_t kShadeOpacity = 120;
  enum Placement { kCenter = 0, kLeft = 1, kRight = 2, kTop = 3, kBottom = 4 };

  static DialogEx* create();
  bool init() override;

  // Called once the body has slid into place.
  virtual void showFinish() {}
  virtual Button* addMenuItemFrame(int tag, const char* frame);
  virtual Button* addMenuItemFrame(int tag, const char* frame, const char* frame2);
  virtual Button* addMenuItemFrame(int tag, const char* frame, engine::Node* icon);
  // Most dialogs forward to dialogResult.
  virtual void menuCallback(engine::Node* /*sender*/) {}

  // Frames the body and slides it to the placement.
  void doShow(int placement);
  engine::Menu* menu() const { return menu_; }
  engine::Sprite* body() const { return body_; }
  static engine::Vec2 placementTarget(int placement, engine::Size window, engine::Size body);

 protected:
  DialogEx() = default;
  friend struct engine::NodeFactory;

 private:
  engine::Sprite* body_ = nullptr;  // children
  engine::Menu* menu_ = nullptr;
};
