#pragma once
// The online high-score table. Until the table can be fetched it shows only
// its close button (tag 111).
#include "ui/DialogEx.h"

class HighScoreDialog : public DialogEx {
 public:
  static constexpr int kCloseTag = 111;

  static HighScoreDialog* create();
  void show() override;
  void menuCallback(engine::Node* sender) override { dialogResult(sender); }

 protected:
  HighScoreDialog() = default;
  friend struct engine::NodeFactory;
};
