#pragma once
// A grid cell as (column, row). Level documents count rows from the top,
// everything at run time from the bottom (see GameBg::convertUI2GL).
#include <string>

namespace quorvane {

class MatrixElement {
 public:
  MatrixElement() = default;
  MatrixElement(int c, int r) : column(c), row(r) {}
  virtual ~MatrixElement() = default;
  MatrixElement(const MatrixElement&) = default;
  MatrixElement& operator=(const MatrixElement&) = default;

  // "c,r"; any other count of numbers gives (0, 0).
  static MatrixElement parser(const char* text);

  virtual std::string toString() const;  // "%d,%d"
  // Inline: the ticks compare cells for every step of every actor.
  bool equal(const MatrixElement& other) const { return column == other.column && row == other.row; }
  virtual float distance2(const MatrixElement& other) const;
  virtual float distance(const MatrixElement& other) const;

  bool operator==(const MatrixElement& other) const { return equal(other); }

  int column = 0;
  int row = 0;
};

}  // namespace quorvane
