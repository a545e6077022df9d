#pragma once
// Once a day: four face-down buttons, one pick, 100 to 800 coins.
#include "ui/DialogEx.h"

class DailyAwardDialog : public DialogEx {
 public:
  static constexpr int kButtonCount = 4;
  static constexpr int kAmounts[kButtonCount] = {100, 200, 400, 800};
  static constexpr float kCloseDelay = 1.5f;

  static DailyAwardDialog* create();
  virtual void moveToFinish() {}
  void show() override;
  void menuCallback(engine::Node* sender) override;
  void endDialog();
  bool isCoinsChange() const { return coinsChanged_; }
  // The amount the last pick won, 0 before.
  int amountWon() const { return won_; }

 protected:
  DailyAwardDialog() = default;
  friend struct engine::NodeFactory;

 private:
  bool coinsChanged_ = false;
  int won_ = 0;
};
