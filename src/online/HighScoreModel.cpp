/*
 * Builds table rows; the argument-free form delegates to the full one, so both initialise through
 * the same path.
 */
#include "online/HighScoreModel.h"

HighScoreModel* HighScoreModel::create() { return create("", 0, 0); }

HighScoreModel* HighScoreModel::create(const std::string& name, int level, int highScore) {
  auto* model = engine::makeRef<HighScoreModel>();
  model->name_ = name;
  model->level_ = level;
  model->highScore_ = highScore;
  return model;
}
