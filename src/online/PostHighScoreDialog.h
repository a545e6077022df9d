#pragma once
// Posts the level's best score. For now a framed box with its close button;
// the online work brings the request and its status line.
#include "ui/DialogEx.h"

class PostHighScoreDialog : public DialogEx {
 public:
  static constexpr int kCloseTag = 111;

  static PostHighScoreDialog* create();

  void level(int level) { level_ = level; }
  int level() const { return level_; }

  void show() override;
  void showFinish() override {}
  void menuCallback(engine::Node* sender) override;

 protected:
  PostHighScoreDialog() = default;
  friend struct engine::NodeFactory;

 private:
  int level_ = 1;
};
