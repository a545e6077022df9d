#pragma once
// Shown after a lost level: the coins caught, counting up, and the
// level-list and replay buttons.
#include "gamescreen/LevelResultDialog.h"

class LevelUncompleteDialog : public LevelResultDialog {
 public:
  static constexpr int kLevelsTag = 109;
  static constexpr int kReplayTag = 113;

  static LevelUncompleteDialog* create();

  void score(long score) { setScore(score); }
  long score() const { return LevelResultDialog::score(); }

  void show() override;

 protected:
  LevelUncompleteDialog() = default;
  friend struct engine::NodeFactory;
};
