/*
 * Builds level records and converts them to and from text; both factories store the score through
 * the clamping setter.
 */
#include "core/LevelModel.h"

#include <vector>

#include "core/Counter.h"
#include "core/Utility.h"

LevelModel* LevelModel::create(int level, long score) {
  LevelModel* model = engine::makeRef<LevelModel>();
  model->level_ = level;
  model->score(score);
  return model;
}

LevelModel* LevelModel::create(const std::string& text) {
  std::vector<int> values = quorvane::Utility::split2ArrInt(text, ',');
  if (values.size() != 2) return nullptr;
  return create(values[0], values[1]);
}

std::string LevelModel::toString() const {
  // clamp returns an int, as "%d" needs; score_ itself is a long.
  return quorvane::Utility::formatShortString("%d,%d", level_, quorvane::counter::clamp(score_));
}
