#pragma once
// Shown after a lost level: the title, the counting coins and the
// level-list and replay buttons.
#include "ui/DialogEx.h"

class LabelBmEx;

class LevelUncompleteDialog : public DialogEx {
 public:
  static constexpr int kLevelsTag = 109;
  static constexpr int kReplayTag = 113;

  static LevelUncompleteDialog* create();

  void level(int level) { level_ = level; }
  int level() const { return level_; }
  void score(long score) { score_ = score; }
  long score() const { return score_; }
  int shown() const { return shown_; }
  LabelBmEx* scoreLabel() const { return scoreLabel_; }

  void show() override;
  void showFinish() override;
  virtual void countScore(float dt);
  void menuCallback(engine::Node* sender) override;

 protected:
  LevelUncompleteDialog() = default;
  friend struct engine::NodeFactory;

 private:
  int level_ = 0;
  long score_ = 0;
  int step_ = 1;
  int shown_ = 0;
  LabelBmEx* scoreLabel_ = nullptr;  // in the body
};
