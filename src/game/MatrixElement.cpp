/*
 * Converts grid cells from and to "column,row" text and measures the straight-line distance
 * between them.
 */
#include "game/MatrixElement.h"

#include <cmath>

#include "core/Utility.h"
#include "game/LevelFields.h"

namespace quorvane {

MatrixElement MatrixElement::parser(const char* text) {
  if (!text) return {};
  int numbers[2];
  if (!LevelFields::readInts(text, ',', numbers, 2)) return {};
  return {numbers[0], numbers[1]};
}

std::string MatrixElement::toString() const { return Utility::formatShortString("%d,%d", column, row); }

float MatrixElement::distance2(const MatrixElement& other) const {
  // Widened before subtracting, so far-apart cells do not overflow an int. From (1, 2) to (4, 6)
  // the result is 9 + 16 = 25, and distance gives 5.
  const long dc = static_cast<long>(column) - other.column;
  const long dr = static_cast<long>(row) - other.row;
  return static_cast<float>(dc * dc + dr * dr);
}

float MatrixElement::distance(const MatrixElement& other) const { return std::sqrt(distance2(other)); }

}  // namespace quorvane
