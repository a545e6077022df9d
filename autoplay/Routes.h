#pragma once
// The automatic player's own model of the map, read from the last look: which
// cells are open, traps, holes or cover, the cells a tap makes the fox run,
// the danger on a cell or a run, and routes cell by cell.
#include <vector>

#include "autoplay/Sight.h"

namespace autoplay {

class Routes {
 public:
  explicit Routes(const Sight& sight) : sight_(sight) {}

  Cell cellOf(PointF p) const;
  bool open(const Cell& c) const;
  bool isTrap(const Cell& c) const;
  bool isHole(const Cell& c, Cell* link = nullptr) const;
  bool cover(const Cell& c) const;
  std::vector<Cell> tapPath(const Cell& from, const Cell& to) const;  // the cells the fox crosses
  std::vector<Cell> route(const Cell& from, const Cell& to) const;    // cell by cell, holes taken

  // Danger.
  float cellDanger(const Cell& c) const;
  float pathDanger(const std::vector<Cell>& cells) const;
  bool bulletSafe(const std::vector<Cell>& cells) const;
  // Room at a cell before anything that beats the fox notices it, in cells.
  float safety(const Cell& c) const;
  // Whether a hole at c (if it is one) lets the fox out where it is safe:
  // no hunter close by, nothing that beats it about to notice it.
  bool exitSafe(const Cell& c) const;

 private:
  float dangerNow(const Cell& c) const;
  float safetyNow(const Cell& c) const;
  // Both per cell, worked out once per look.
  void fill() const;

  const Sight& sight_;
  mutable float filledAt_ = -1;
  mutable const void* filledMap_ = nullptr;
  mutable std::vector<float> danger_, safety_;
};

}  // namespace autoplay
