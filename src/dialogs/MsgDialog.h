#pragma once
// The generic message box: a centred column of buttons, an optional message
// above them and an optional close button in the top-right corner.
#include <string>

#include "ui/DialogEx.h"

class MsgDialog : public DialogEx {
 public:
  static constexpr int kExitTag = 111;

  static MsgDialog* create();
  // A box with one centred text wrapped at `width` pixels and the close
  // button; null when it cannot be built.
  static MsgDialog* createWithText(const std::string& text, float width);
  ~MsgDialog() override;

  // Replaces the message shown above the buttons (added at show()).
  void setContentMsg(engine::Node* content);
  engine::Node* contentMsg() const { return content_.get(); }
  void showExitButton();
  Button* exitButton() const { return exit_; }

  void show() override;
  // Reports the button first; the close button then closes the top dialog.
  void menuCallback(engine::Node* sender) override;

 protected:
  MsgDialog() = default;
  friend struct engine::NodeFactory;

 private:
  engine::RefPtr<engine::Node> content_;
  Button* exit_ = nullptr;           // a menu item
};
