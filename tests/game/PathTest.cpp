// Paths of at most one turn on the walkability grid, in both forms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WorldFixture.h"

using quorvane::MatrixElement;
using quorvane::PointF;

namespace {

using Cells = std::vector<MatrixElement>;
using Points = std::vector<PointF>;

class PathFinding : public worldtest::WorldTest {
 protected:
  // Rows are drawn top first; the cells of each case are GL (row 0 at the bottom).
  GameBg* mapOf(const std::vector<std::string>& rowsTopFirst) {
    return loadMap(parseText(worldtest::gridLevel(rowsTopFirst)));
  }
  static PointF centre(int c, int r) { return GameBg::getCenterCell(c, r); }
};

struct CellCase {
  const char* what;
  std::vector<std::string> grid;  // top row first
  MatrixElement from, to;
  Cells expected;
};

TEST_F(PathFinding, CellForm) {
  const std::vector<std::string> open = {"111111", "111111", "111111", "111111", "111111"};
  // An expected path lists the start, the corner if there is one, and the target; cells passed on
  // a straight leg are not listed. Empty means no path, while the start alone means there is
  // nowhere to go: the same cell, or a target outside the grid. From (1, 1) to (4, 3) the corner
  // is (4, 1) when the row is walked first and (1, 3) when the column is.
  const CellCase cases[] = {
      {"same cell, even closed", {"111111", "111111", "111111", "101111", "111111"}, {1, 1}, {1, 1}, {{1, 1}}},
      {"target left of the grid", open, {1, 1}, {-1, 1}, {{1, 1}}},
      {"target right of the grid", open, {1, 1}, {6, 1}, {{1, 1}}},
      {"target above the grid", open, {1, 1}, {1, 5}, {{1, 1}}},
      {"target below the grid", open, {1, 1}, {1, -1}, {{1, 1}}},
      {"clear row", open, {0, 2}, {5, 2}, {{0, 2}, {5, 2}}},
      {"clear row leftwards", open, {5, 2}, {0, 2}, {{5, 2}, {0, 2}}},
      {"clear column downwards", open, {3, 4}, {3, 0}, {{3, 4}, {3, 0}}},
      {"only the target closed", {"111111", "111111", "111110", "111111", "111111"}, {0, 2}, {5, 2}, {}},
      {"the start closed", {"111111", "111111", "011111", "111111", "111111"}, {0, 2}, {5, 2}, {}},
      {"a wall in the column", {"111111", "111111", "111111", "111011", "111111"}, {3, 4}, {3, 0}, {}},
      {"both corners open: the row leg first", open, {1, 1}, {4, 3}, {{1, 1}, {4, 1}, {4, 3}}},
      {"row leg blocked at (3, 1): the column leg first",
       {"111111", "111111", "111111", "111011", "111111"}, {1, 1}, {4, 3}, {{1, 1}, {1, 3}, {4, 3}}},
      {"corner (4, 1) itself closed", {"111111", "111111", "111111", "111101", "111111"}, {1, 1}, {4, 3},
       {{1, 1}, {1, 3}, {4, 3}}},
      {"both corners blocked needs two turns", {"111111", "101111", "111111", "111011", "111111"},
       {1, 1}, {4, 3}, {}},
      {"a wall with a gap only at the edge", {"111111", "111111", "111111", "000001", "111111"}, {1, 0}, {4, 4}, {}},
      {"cover counts as open", {"111111", "111111", "133331", "111111", "111111"}, {0, 2}, {5, 2},
       {{0, 2}, {5, 2}}},
  };
  for (const CellCase& c : cases) {
    GameBg* map = mapOf(c.grid);
    EXPECT_EQ(map->getPathValid(0, &c.from, &c.to), c.expected) << c.what;
    map->removeFromParent();
  }
}

TEST_F(PathFinding, NoGridNoPathAndNoReadsOutside) {
  GameBg* map = mapOf({"111", "111", "111"});
  MatrixElement from(0, 0);
  MatrixElement to(2, 2);
  EXPECT_TRUE(map->getPathValid(1, &from, &to).empty()) << "the duck has no grid";
  EXPECT_TRUE(map->getPathValid(6, &from, &to).empty()) << "no such kind";
  EXPECT_TRUE(map->getPathValid(-1, &from, &to).empty());
  // A start outside the grid is never walked from.
  MatrixElement outside(-3, 0);
  EXPECT_TRUE(map->getPathValid(0, &outside, &to).empty());
  // The row is far beyond the three that exist, so the start has to be checked before the grid is
  // indexed or the column is walked.
  MatrixElement farAbove(1, 1000000);
  EXPECT_TRUE(map->getPathValid(0, &farAbove, &to).empty());
  EXPECT_TRUE(map->getPathValid(0, static_cast<const MatrixElement*>(nullptr), &to).empty());
}

TEST_F(PathFinding, PointFormAlignment) {
  GameBg* map = mapOf({"111111", "111111", "111111", "111111", "111111"});
  // The point form leaves out the start and gives cell centres, so an offset in the target is
  // dropped: (340, 310) becomes (360, 280). The own centre comes first unless the walker is
  // already on the line of the first leg. For a leg along the row only y counts: (145, 120) goes
  // straight on, (120, 130) first returns to (120, 120). Within one cell the centre is itself the
  // target, so from (205, 205) it appears twice, and from (200, 207), on the centre's column,
  // once.
  struct Case {
    const char* what;
    PointF from, to;
    Points expected;
  } cases[] = {
      {"at the centre, next waypoint in the row", centre(1, 1), centre(4, 1), {centre(4, 1)}},
      {"between centres on the row line", centre(1, 1) + PointF(25, 0), centre(4, 1), {centre(4, 1)}},
      {"displaced up inside the cell", centre(1, 1) + PointF(0, 10), centre(4, 1),
       {centre(1, 1), centre(4, 1)}},
      {"at the centre, an L path", centre(1, 1), centre(4, 3) + PointF(-20, 30),
       {centre(4, 1), centre(4, 3)}},
      {"off both lines, an L path", centre(1, 1) + PointF(5, 5), centre(4, 3),
       {centre(1, 1), centre(4, 1), centre(4, 3)}},
      {"same cell, off centre", centre(2, 2) + PointF(5, 5), centre(2, 2) + PointF(-9, 1),
       {centre(2, 2), centre(2, 2)}},
      {"same cell, on the centre's column", centre(2, 2) + PointF(0, 7), centre(2, 2), {centre(2, 2)}},
  };
  for (const Case& c : cases) EXPECT_EQ(map->getPathValid(0, &c.from, &c.to), c.expected) << c.what;
}

TEST_F(PathFinding, PointFormWithoutAPath) {
  // The closed cell is (4, 1), the target itself, in the fourth string from the top.
  GameBg* map = mapOf({"111111", "111111", "111111", "111101", "111111"});
  const PointF from = centre(1, 1);
  const PointF walled = centre(4, 1);
  EXPECT_TRUE(map->getPathValid(0, &from, &walled).empty());
  // A target off the map is no place to walk to.
  const PointF offMap(-100, 120);
  EXPECT_TRUE(map->getPathValid(0, &from, &offMap).empty());
  const PointF beyond(centre(1, 1).x, 1000);
  EXPECT_TRUE(map->getPathValid(0, &from, &beyond).empty());
}

}  // namespace

namespace {

// The rule tick asks only for the first step; it must be the point form's
// first point (or none) from everywhere to everywhere, off-centre starts too.
TEST_F(PathFinding, FirstStepIsThePointFormsFirstPoint) {
  // The walls at (1, 3) and (3, 1) make straight, one-turn and impossible routes all occur among
  // the pairs.
  GameBg* map = mapOf({"111111", "101111", "111111", "111011", "111111"});
  const float offsets[] = {0, 13, -27};
  for (int fc = 0; fc < 6; ++fc) {
    for (int fr = 0; fr < 5; ++fr) {
      for (float dx : offsets) {
        // An offset of 0 starts exactly on the centre; the others also move 9 points up, so the
        // start is off both centre lines. All stay inside the cell, whose half width is 40.
        const PointF from = centre(fc, fr) + PointF(dx, dx == 0 ? 0 : 9);
        // The targets run one column past each side. Column 6 has its centre at x = 520, off the
        // map; that of column -1 is x = -40, which truncation toward zero puts in column 0. Both
        // functions must agree on these as well.
        for (int tc = -1; tc <= 6; ++tc) {
          for (int tr = 0; tr < 5; ++tr) {
            const PointF to = centre(tc, tr);
            const Points path = map->getPathValid(0, &from, &to);
            PointF step(-1, -1);
            const bool found = map->firstStepValid(0, &from, &to, &step);
            // This has to be an ASSERT: it guarantees that the path is not empty when a step was
            // found, which the call to front() below relies on.
            ASSERT_EQ(found, !path.empty()) << fc << "," << fr << " to " << tc << "," << tr;
            if (found) {
              EXPECT_EQ(step, path.front()) << fc << "," << fr << " to " << tc << "," << tr;
            }
          }
        }
      }
    }
  }
}

}  // namespace
