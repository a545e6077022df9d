#pragma once
// Shown after a won level: the title, the time bonus, the counting score and
// the post, level-list, replay and next-level buttons.
#include "ui/DialogEx.h"

class LabelBmEx;

class LevelCompleteDialog : public DialogEx {
 public:
  static constexpr int kPostTag = 123;
  static constexpr int kLevelsTag = 109;
  static constexpr int kReplayTag = 113;
  static constexpr int kNextTag = 114;

  static LevelCompleteDialog* create();

  void level(int level) { level_ = level; }
  int level() const { return level_; }
  // The score shown is the coins plus the bonus.
  void score(long coins, long bonus);
  long score() const { return score_; }
  long bonus() const { return bonus_; }
  int shown() const { return shown_; }
  LabelBmEx* scoreLabel() const { return scoreLabel_; }

  void show() override;
  void showFinish() override;
  virtual void countScore(float dt);
  void menuCallback(engine::Node* sender) override;

 protected:
  LevelCompleteDialog() = default;
  friend struct engine::NodeFactory;

 private:
  int level_ = 0;
  long score_ = 0;
  long bonus_ = 0;
  int step_ = 1;
  int shown_ = 0;
  LabelBmEx* scoreLabel_ = nullptr;  // in the body
};
