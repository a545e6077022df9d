#pragma once
// The free-coins offers. For now a plain framed box with its close button;
// the menus work brings the offers themselves.
#include "ui/DialogEx.h"

class GetCoinsOptionDialog : public DialogEx {
 public:
  static constexpr int kCloseTag = 111;

  static GetCoinsOptionDialog* create();

  bool isCoinsChange() const { return coinsChange_; }

  void show() override;
  void menuCallback(engine::Node* sender) override;

 protected:
  GetCoinsOptionDialog() = default;
  friend struct engine::NodeFactory;

 private:
  bool coinsChange_ = false;
};
