// Grid coordinates, indices and positions of the map.
#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "game/LevelSchema.h"
#include "game/MatrixElement.h"
#include "game/WaterBg.h"

using quorvane::MatrixElement;
using quorvane::PointF;

namespace {

class MapGeometry : public worldtest::WorldTest {
 protected:
  // A 12 x 8 map with 80-point cells.
  GameBg* twelveByEight() {
    return loadMap(parseText(
        "<level><bg matrix=\"12,8\" imgSheet=\"tiles_test.plist\"><g imgs=\"t_a.psd\"/></bg></level>"));
  }
};

// Only the first frame of a group names a water cell in a level. The schema keeps its own copy of
// these four names, so renaming a first frame in WaterBg means changing kWaterFirst as well.
TEST(LevelSchemaNames, WaterCellsAreNamedByTheFirstFrameOfEachGroup) {
  const char* const* groups[] = {WaterBg::WaterAni1, WaterBg::WaterAni2, WaterBg::WaterAni3, WaterBg::WaterAni4};
  for (int g = 0; g < LevelSchema::kWaterGroups; ++g) {
    EXPECT_STREQ(LevelSchema::kWaterFirst[g], groups[g][0]);
    EXPECT_TRUE(LevelSchema::isSpecialName(groups[g][0]));
    EXPECT_FALSE(LevelSchema::isSpecialName(groups[g][1]));
  }
}

TEST(MatrixElementText, ParsesExactlyTwoNumbers) {
  struct Case {
    const char* text;
    MatrixElement expected;
  } cases[] = {
      {"3,7", {3, 7}}, {"-2,5", {-2, 5}}, {"3", {0, 0}}, {"1,2,3", {0, 0}}, {"", {0, 0}},
  };
  // Any count of numbers other than two, and a null text, falls back to (0, 0) instead of keeping
  // the part that could be read: "3" does not become (3, 0).
  for (const Case& c : cases) EXPECT_EQ(MatrixElement::parser(c.text), c.expected) << c.text;
  EXPECT_EQ(MatrixElement::parser(nullptr), MatrixElement(0, 0));
  EXPECT_EQ(MatrixElement(-4, 12).toString(), "-4,12");
}

TEST(MatrixElementText, Distances) {
  MatrixElement a(1, 2);
  MatrixElement b(4, 6);
  EXPECT_FLOAT_EQ(a.distance2(b), 25.0f);
  EXPECT_FLOAT_EQ(a.distance(b), 5.0f);
  EXPECT_TRUE(a.equal(MatrixElement(1, 2)));
  EXPECT_FALSE(a.equal(MatrixElement(2, 1)));
}

TEST_F(MapGeometry, TwelveByEightGrid) {
  GameBg* map = twelveByEight();
  EXPECT_EQ(GameBg::Columns(), 12);
  EXPECT_EQ(GameBg::Rows(), 8);
  EXPECT_EQ(GameBg::CellSize(), 80);
  EXPECT_EQ(map->cells()->count(), 96u);
  // Indices run along a row first, from the bottom row up: row * 12 + column, so (1, 1) is 1 * 12
  // + 1 = 13 and (11, 7) is 7 * 12 + 11 = 95, the last of 96 cells.
  EXPECT_EQ(GameBg::index2Matrix(13), MatrixElement(1, 1));
  EXPECT_EQ(GameBg::matrix2Index(1, 1), 13);
  EXPECT_EQ(GameBg::matrix2Index(11, 7), 95);
  EXPECT_EQ(map->getCell(1, 1), map->cells()->at(13));
  EXPECT_EQ(map->getCell(1, 1)->position(), PointF(80, 80));
  EXPECT_EQ(map->getCell(11, 7)->boundingBox(), quorvane::RectF(880, 560, 80, 80));
  EXPECT_EQ(map->contentSize(), engine::Size(960, 640));
}

TEST_F(MapGeometry, CellsOutsideTheGridAreNone) {
  GameBg* map = twelveByEight();
  // Each cell lies one step past a different edge. Columns and rows need separate bounds checks:
  // (12, 0) would give index 12, which is the real cell (0, 1).
  for (MatrixElement cell : {MatrixElement(-1, 0), MatrixElement(12, 0), MatrixElement(0, 8),
                             MatrixElement(0, -1)}) {
    EXPECT_EQ(map->getCell(&cell), nullptr) << cell.toString();
  }
}

TEST_F(MapGeometry, UiRowsCountFromTheTop) {
  // The result is not needed, but the load is: it sets the class-wide grid size that the static
  // conversions below read.
  twelveByEight();
  // With eight rows, UI row r is GL row 7 - r, and the same sum converts back: 0 gives 7, 7 gives
  // 0, 2 gives 5. Columns stay as they are.
  EXPECT_EQ(GameBg::convertUI2GL(3, 0), MatrixElement(3, 7));
  EXPECT_EQ(GameBg::convertUI2GL(3, 7), MatrixElement(3, 0));
  EXPECT_EQ(GameBg::convertUI2GL(MatrixElement(3, 0).toString().c_str()), MatrixElement(3, 7));
  MatrixElement inPlace(5, 2);
  GameBg::convertUI2GL(&inPlace);
  EXPECT_EQ(inPlace, MatrixElement(5, 5));
}

TEST_F(MapGeometry, PointsToCellsTruncateTowardZero) {
  twelveByEight();
  const float s = 80;
  // Truncation differs from rounding down just left of and below the map: x = -32 is -0.4 cells
  // and counts as column 0, while x = -81 is just past one whole cell and gives -1. A point
  // slightly outside can therefore still name an edge cell.
  struct Case {
    PointF point;
    MatrixElement cell;
  } cases[] = {
      {{-0.4f * s, 0.5f * s}, {0, 0}},
      {{0, 0}, {0, 0}},
      {{79.9f, 80}, {0, 1}},
      {{-81, -1}, {-1, 0}},
      {{959, 639}, {11, 7}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GameBg::getMatrix(&c.point), c.cell) << c.point.x << "," << c.point.y;
  }
  // A centre is the cell's corner plus half a cell: 2 * 80 + 40 = 200 and 3 * 80 + 40 = 280. The
  // point (161, 319) below truncates to the same cell (2, 3), so it yields the same centre.
  EXPECT_EQ(GameBg::getCenterCell(2, 3), PointF(200, 280));
  PointF inside(161, 319);
  EXPECT_EQ(GameBg::getCenterCellByPos(&inside), PointF(200, 280));
}

}  // namespace
