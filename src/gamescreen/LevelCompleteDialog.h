#pragma once
// Shown after a won level: the coins caught, the time bonus and their
// counting total, the level-list, replay and next buttons, and posting the
// score.
#include "gamescreen/LevelResultDialog.h"

class LevelCompleteDialog : public LevelResultDialog {
 public:
  static constexpr int kPostTag = 123;
  static constexpr int kLevelsTag = 109;
  static constexpr int kReplayTag = 113;
  static constexpr int kNextTag = 114;

  static LevelCompleteDialog* create();

  // The score shown is the coins plus the bonus.
  void score(long coins, long bonus);
  long score() const { return LevelResultDialog::score(); }
  long bonus() const { return bonus_; }

  void show() override;

 protected:
  LevelCompleteDialog() = default;
  friend struct engine::NodeFactory;

 private:
  long coins_ = 0;
  long bonus_ = 0;
};
