#pragma once
// Asks for the player's name before a score is posted. For now a framed box
// with its cancel, post and close buttons; the online work brings the name
// field.
#include <string>

#include "ui/DialogEx.h"

class HighScoreOptionDialog : public DialogEx {
 public:
  static constexpr int kCancelTag = 3;
  static constexpr int kCloseTag = 111;
  static constexpr int kPostTag = 124;

  static HighScoreOptionDialog* create();

  std::string nameHighScore() const { return name_; }
  void nameHighScore(const std::string& name) { name_ = name; }

  void show() override;
  void menuCallback(engine::Node* sender) override;

 protected:
  HighScoreOptionDialog() = default;
  friend struct engine::NodeFactory;

 private:
  std::string name_;
};
