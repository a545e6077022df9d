/*
 * Holds a row's name, level and score as plain reference-counted data. The setters store what they
 * are given, so a limit on the score must be applied by whoever fills the row.
 */
#pragma once
// One row of the online high-score table.
#include <string>

#include "engine/base/Ref.h"

class HighScoreModel : public engine::Ref {
 public:
  static HighScoreModel* create();  // autoreleased
  static HighScoreModel* create(const std::string& name, int level, int highScore);

  const std::string& name() const { return name_; }
  void name(const std::string& n) { name_ = n; }
  int level() const { return level_; }
  void level(int l) { level_ = l; }
  int highScore() const { return highScore_; }
  void highScore(int s) { highScore_ = s; }

 private:
  std::string name_;
  int level_ = 0;
  int highScore_ = 0;
};
