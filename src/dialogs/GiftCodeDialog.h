#pragma once
// A gift code typed by the player and sent to the game server; an accepted
// code adds its coins.
#include <string>

#include "ui/DialogEx.h"

namespace engine {
class TextField;
}

class GiftCodeDialog : public DialogEx {
 public:
  static constexpr int kPostTag = 131;
  static constexpr int kCloseTag = 111;
  static constexpr int kMessageDialog = 23;
  static constexpr uint8_t kBandOpacity = 160;

  static GiftCodeDialog* create();

  void show() override;
  void menuCallback(engine::Node* sender) override;
  // The server's reply: a GiftCodePack, or null when the request failed.
  virtual void onPostFinish(engine::Ref* reply);
  void showMsgDialog(const std::string& text);
  void showMsgDialog_dialogResult(engine::Node* sender, void* data);
  bool isCoinsChange() const { return coinsChanged_; }

  engine::TextField* field() const { return field_; }
  // The text that says the server could not be reached, once shown.
  engine::Node* unreachableText() const { return unreachable_; }

  // The success text with the amount in place of its one "%d".
  static std::string successText(const std::string& pattern, int coins);

 protected:
  GiftCodeDialog() = default;
  friend struct engine::NodeFactory;

 private:
  bool coinsChanged_ = false;
  void showUnreachable();

  engine::TextField* field_ = nullptr;  // a child of the band
  engine::Node* band_ = nullptr;        // in the body
  Button* post_ = nullptr;              // in the menu
  engine::Node* unreachable_ = nullptr;
};
