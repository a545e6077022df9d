#pragma once
// One completed level and its best score; text form "level,score".
#include <string>

#include "core/Counter.h"
#include "engine/base/Ref.h"

class LevelModel : public engine::Ref {
 public:
  static LevelModel* create(int level, long score);  // autoreleased
  // Null unless the text holds exactly two comma-separated numbers.
  static LevelModel* create(const std::string& text);

  int level() const { return level_; }
  void level(int l) { level_ = l; }
  long score() const { return score_; }
  void score(long s) { score_ = quorvane::counter::clamp(s); }  // 0 .. the counters' ceiling
  std::string toString() const;

 private:
  LevelModel() = default;
  friend struct engine::RefFactory;
  int level_ = 0;
  long score_ = 0;
};
