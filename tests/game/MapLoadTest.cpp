// Loading a level document into the map: cells, tile layers, special
// cells, walkability grids, the water timer, culling, and broken levels.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "WorldFixture.h"
#include "game/HoleBg.h"
#include "game/TrapBg.h"
#include "game/WaterBg.h"

using quorvane::MatrixElement;
using quorvane::PointF;
using quorvane::XmlNode;

namespace {

class MapLoad : public worldtest::WorldTest {
 protected:
  // The small level is 6 columns by 4 rows, so a UI row r in the file is GL row 3 - r in the
  // expectations below.
  GameBg* loadSmall() { return loadMap(parseFile("level/small.xml")); }

  // The sprites of a cell in drawing order.
  static std::vector<engine::Sprite*> spritesOf(GameBgCell* cell) {
    // The cast is unchecked, so this may only be used on cells whose children are all sprites. The
    // result follows the order of children().
    std::vector<engine::Sprite*> sprites;
    for (engine::Node* child : cell->children()) sprites.push_back(static_cast<engine::Sprite*>(child));
    return sprites;
  }
};

TEST_F(MapLoad, TilesLandOnTheirCellsCentred) {
  GameBg* map = loadSmall();
  // One child per cell, 6 * 4 = 24: tiles hang on their cell and not on the map itself.
  EXPECT_EQ(map->childCount(), 24u);
  // UI (2, 1) is GL (2, 2): two ground tiles and one of the top layer.
  std::vector<engine::Sprite*> tiles = spritesOf(map->getCell(2, 2));
  ASSERT_EQ(tiles.size(), 3u);
  for (engine::Sprite* tile : tiles) {
    // The position is relative to the cell, half of its 80 points each way. Together with the
    // middle anchor this lets a tile turn or mirror without leaving its cell.
    EXPECT_EQ(tile->position(), PointF(40, 40));
    EXPECT_EQ(tile->anchor(), PointF(0.5f, 0.5f));
  }
  // Written first, drawn on top among the ground layer; the next layer above.
  EXPECT_EQ(tiles[0]->frame(), frame("t_b.psd"));
  EXPECT_EQ(tiles[1]->frame(), frame("t_a.psd"));
  EXPECT_EQ(tiles[2]->frame(), frame("t_c.psd"));
  EXPECT_EQ(tiles[2]->z(), 1);
  // "1,2,3" holds three numbers and is skipped: UI (2, 3) is GL (2, 0).
  EXPECT_EQ(map->getCell(2, 0)->childCount(), 0u);
}

TEST_F(MapLoad, TransformCodes) {
  GameBg* map = loadSmall();
  struct Case {
    const char* what;
    MatrixElement cell;  // GL
    float rotation, scaleX, scaleY;
  } cases[] = {
      {"3 is odd: a quarter turn", {0, 2}, 90, 1, 1},
      {"8 changes nothing", {1, 3}, 0, 1, 1},
      {"2 half a turn", {3, 1}, 180, 1, 1},
      {"4 three quarters", {3, 0}, 270, 1, 1},
      {"16 mirrors left to right", {5, 0}, 0, -1, 1},
      {"32 mirrors top to bottom", {4, 0}, 0, 1, -1},
  };
  for (const Case& c : cases) {
    // Each case uses a cell holding a single tile, which the assertion on childCount guards before
    // the first child is read. Adding a tile to one of these cells in the level file would end the
    // test there.
    GameBgCell* cell = map->getCell(&c.cell);
    ASSERT_EQ(cell->childCount(), 1u) << c.what;
    engine::Node* tile = cell->children()[0];
    EXPECT_EQ(tile->rotation(), c.rotation) << c.what;
    EXPECT_EQ(tile->scaleX(), c.scaleX) << c.what;
    EXPECT_EQ(tile->scaleY(), c.scaleY) << c.what;
  }
}

TEST_F(MapLoad, SpecialCells) {
  GameBg* map = loadSmall();
  engine::RefArray* specials = map->specialBg();
  // w_12.psd and bush.psd make nothing.
  ASSERT_EQ(specials->count(), 4u);

  auto* hole = dynamic_cast<HoleBg*>(specials->at(0));
  ASSERT_NE(hole, nullptr);
  EXPECT_EQ(*hole->cellAt(), MatrixElement(1, 2));
  EXPECT_EQ(*hole->link(), MatrixElement(4, 1));
  // The hole is a child of its own cell, and its z of 5 puts it above the tile layers there, the
  // second of which has z 1.
  EXPECT_EQ(hole->parent(), map->getCell(1, 2));
  EXPECT_EQ(hole->rotation(), 180);
  EXPECT_EQ(hole->z(), 5);

  auto* trap = dynamic_cast<TrapBg*>(specials->at(1));
  ASSERT_NE(trap, nullptr);
  EXPECT_EQ(*trap->cellAt(), MatrixElement(5, 2));
  EXPECT_TRUE(trap->available());
  // Without "pos" the trap sits on the top-left cell.
  auto* bare = dynamic_cast<TrapBg*>(specials->at(2));
  ASSERT_NE(bare, nullptr);
  // The top-left cell is UI (0, 0), which is GL (0, 3) on four rows.
  EXPECT_EQ(*bare->cellAt(), MatrixElement(0, 3));

  auto* water = dynamic_cast<WaterBg*>(specials->at(3));
  ASSERT_NE(water, nullptr);
  EXPECT_EQ(*water->cellAt(), MatrixElement(5, 3));
  EXPECT_EQ(water->frameGroup(), WaterBg::WaterAni1);
  EXPECT_EQ(water->frame(), frame("w_11.psd"));
  EXPECT_EQ(map->getCell(4, 3)->childCount(), 0u) << "w_12.psd is not a water cell";
}

TEST_F(MapLoad, WaterGroupsFollowTheFirstFrame) {
  // Creation refuses with null in two ways: the name is not the first frame of a group, or its
  // frame is not in the cache. That is why the sheet is added before w_21.psd is asked for.
  EXPECT_EQ(WaterBg::create("w_12.psd", {0, 0}), nullptr);
  EXPECT_EQ(WaterBg::create("w_41.psd", {0, 0}), nullptr) << "frame not in the cache";
  engine::SpriteFrameCache::get().addSheet("480x800/tiles_test.plist");
  WaterBg* water = WaterBg::create("w_21.psd", {2, 1});
  ASSERT_NE(water, nullptr);
  EXPECT_EQ(water->frameGroup(), WaterBg::WaterAni2);
}

TEST_F(MapLoad, WalkabilityGridsInGlRows) {
  GameBg* map = loadSmall();
  // One array per kind of actor, null where the level has no grid for that kind. Kind 0 is filled
  // by "fox" or "owl", kind 1 by "duck". Values are stored by GL index, although the file lists
  // them from the top row down.
  int** grids = map->mapSprites();
  // The duck's top-left value (UI (0, 0)) lands on GL (0, 3); its cover on UI (1, 1).
  ASSERT_NE(grids[1], nullptr);
  EXPECT_EQ(grids[1][GameBg::matrix2Index(0, 3)], 0);
  EXPECT_EQ(grids[1][GameBg::matrix2Index(1, 2)], 3);
  EXPECT_EQ(grids[1][GameBg::matrix2Index(5, 0)], 0);
  // "owl" comes after "fox" and replaces its grid: value n sits on UI cell n - 1.
  ASSERT_NE(grids[0], nullptr);
  for (int i = 0; i < 24; ++i) {
    // For i = 7 the UI cell is (7 % 6, 7 / 6) = (1, 1), which is GL (1, 2) at index 2 * 6 + 1 =
    // 13, and that slot must hold 8.
    MatrixElement gl = GameBg::convertUI2GL(i % 6, i / 6);
    EXPECT_EQ(grids[0][GameBg::matrix2Index(&gl)], i + 1) << i;
  }
  for (int kind = 2; kind < GameBg::kKinds; ++kind) EXPECT_EQ(grids[kind], nullptr) << kind;
  // Columns end at 5 here. A cell outside and a kind without a grid both read as 0, the value of a
  // closed cell, so callers get "closed" without a check of their own.
  EXPECT_EQ(map->gridValue(1, 6, 0), 0) << "outside the grid";
  EXPECT_EQ(map->gridValue(3, 1, 1), 0) << "no wolf grid";
}

TEST_F(MapLoad, WaterChangesEveryFifthOfASecond) {
  GameBg* map = loadSmall();
  auto* water = static_cast<WaterBg*>(map->specialBg()->at(3));
  // Half of the 0.2 second interval leaves the frame alone; the second half completes it. After
  // that each full interval moves one frame on, and the group wraps from w_13.psd back to
  // w_11.psd.
  step(0.1f);
  EXPECT_EQ(water->frame(), frame("w_11.psd"));
  step(0.1f);
  EXPECT_EQ(water->frame(), frame("w_12.psd"));
  const char* expected[] = {"w_13.psd", "w_11.psd", "w_12.psd"};
  for (const char* name : expected) {
    step(0.2f);
    EXPECT_EQ(water->frame(), frame(name));
  }
}

TEST_F(MapLoad, CullingKeepsTheWindowsCells) {
  // The two tiles are in UI row 0 of two rows, which is GL row 1, at columns 4 and 5: one on each
  // side of the window's left edge.
  GameBg* map = loadMap(parseText(
      "<level><bg matrix=\"20,2\" imgSheet=\"tiles_test.plist\">"
      "<g imgs=\"t_a.psd\">0,4,0,0|0,5,0,0</g></bg></level>"));
  // The world scrolled 410 points left: the window shows x 410 .. 1210.
  PointF position(-410, 0);
  map->refreshView(&position);
  EXPECT_EQ(map->getRcView(), quorvane::RectF(410, 0, 800, 480));
  for (int c = 0; c < 20; ++c) {
    // A cell stays visible if any part of it is in the window. Column 5 covers x 400 to 480 and
    // column 15 covers 1200 to 1280, both cut by an edge; column 4 ends at 400 and column 16
    // starts at 1280.
    const bool shown = c >= 5 && c <= 15;
    EXPECT_EQ(map->getCell(c, 0)->visible(), shown) << c;
    EXPECT_EQ(map->getCell(c, 1)->visible(), shown) << c;
  }
  EXPECT_FALSE(map->getCell(4, 1)->children()[0]->visible()) << "tiles go with their cell";
  EXPECT_TRUE(map->getCell(5, 1)->children()[0]->visible());
}

TEST_F(MapLoad, CullingAnEmptyMapChangesNothing) {
  GameBg* map = newMap();
  PointF position(-300, -100);
  map->refreshView(&position);
  // Without cells the position is not taken over either: the window stays at the origin instead of
  // moving to (300, 100).
  EXPECT_EQ(map->getRcView(), quorvane::RectF(0, 0, 800, 480));
}

TEST_F(MapLoad, EveryRealLevelLoads) {
  // The real assets replace the fixture's search roots, and the control sheet must be cached
  // before any level loads, because a special cell whose frame is missing is left out without
  // failing the load.
  engine::FileSystem::get().setSearchRoots({assetsDir()});
  ASSERT_TRUE(engine::SpriteFrameCache::get().addSheet("480x800/ctrl_sprite.plist"));
  for (int level = 1; level <= 28; ++level) {
    char path[32];
    std::snprintf(path, sizeof path, "level/%02d.xml", level);
    XmlNode* doc = parseFile(path);
    ASSERT_NE(doc, nullptr) << path;
    GameBg* map = GameBg::create();
    std::string error;
    ASSERT_TRUE(map->loadLevel(doc, &error)) << path << ": " << error;
    EXPECT_EQ(map->cells()->count(), static_cast<size_t>(GameBg::Columns() * GameBg::Rows())) << path;
    size_t specials = 0;
    // Counts the children whose names the loader would treat as special and compares that with
    // what was built, which exposes the silent omissions. The element itself is read unchecked, so
    // every level needs a "special" element.
    for (XmlNode* child : *doc->findNode("special")->childs()) specials += GameBg::isSpecialName(child->name());
    EXPECT_EQ(map->specialBg()->count(), specials) << path << ": a special frame is missing";
    EXPECT_NE(map->mapSprites()[0], nullptr) << path;
  }
}

// --- broken levels --------------------------------------------------------

const char* const kValidLevel =
    "<level><bg matrix=\"4,3\" imgSheet=\"tiles_test.plist\">"
    "<g imgs=\"t_a.psd|t_b.psd\">1,3,2,0|0,0,0,0</g></bg>"
    "<special><hole.psd pos=\"3,2\" link=\"0,0\"/><trap.psd pos=\"1,1\"/></special>"
    "<map><fox>1|1|1|1|1|1|1|1|1|1|1|1</fox><duck>1|1|1|1|1|1|1|1|1|1|1|1</duck></map>"
    "<sprite><fox pos=\"3,2\"/><duck pos=\"0,0\"/><tree pos=\"9,9\"/></sprite></level>";

// Returns the valid level with every occurrence of one text exchanged. All of them must change:
// turning "bg" into "gb" has to hit the opening and the closing tag, or the XML would no longer
// parse. The search resumes behind the inserted text, since "<duck>1|1|" contains "<duck>1|" and
// would otherwise match forever. The check is EXPECT, as ASSERT can't be used in a function that
// returns a value.
std::string replaced(const std::string& from, const std::string& to) {
  std::string text = kValidLevel;
  size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  for (; at != std::string::npos; at = text.find(from, at + to.size())) text.replace(at, from.size(), to);
  return text;
}

// Each broken case differs from this level by one replacement, so its refusal means something only
// while this one loads. The tree at (9, 9) lies outside the 4 x 3 grid and is accepted: the bounds
// check on placed sprites concerns actors.
TEST_F(MapLoad, TheBrokenLevelTemplateItselfLoads) {
  GameBg* map = loadMap(parseText(kValidLevel));
  EXPECT_EQ(map->cells()->count(), 12u);
  EXPECT_EQ(map->specialBg()->count(), 2u);
}

TEST_F(MapLoad, BrokenLevelsAreRefusedWhole) {
  struct Case {
    const char* what;
    const char* from;
    const char* to;
  } cases[] = {
      {"no matrix", "matrix=\"4,3\"", ""},
      {"matrix of one number", "matrix=\"4,3\"", "matrix=\"4\""},
      {"empty grid", "matrix=\"4,3\"", "matrix=\"0,3\""},
      {"oversized grid", "matrix=\"4,3\"", "matrix=\"5000,5000\""},
      {"no imgSheet", "imgSheet=\"tiles_test.plist\"", ""},
      {"a tile sheet that cannot be read", "tiles_test.plist", "missing.plist"},
      {"a layer without imgs", "imgs=\"t_a.psd|t_b.psd\"", ""},
      {"image number past imgs", "1,3,2,0|", "2,3,2,0|"},
      {"negative image number", "1,3,2,0|", "-1,3,2,0|"},
      {"tile column outside", "1,3,2,0|", "1,4,2,0|"},
      {"tile row outside", "1,3,2,0|", "1,3,3,0|"},
      {"negative tile cell", "1,3,2,0|", "1,-1,2,0|"},
      {"hole outside", "pos=\"3,2\" link", "pos=\"4,2\" link"},
      {"hole link outside", "link=\"0,0\"", "link=\"0,3\""},
      {"trap outside", "pos=\"1,1\"", "pos=\"-1,1\""},
      {"grid too short", "<fox>1|1|1|1|1|1|1|1|1|1|1|1</fox>", "<fox>1|1|1|1|1|1|1|1|1|1|1</fox>"},
      {"grid too long", "<duck>1|", "<duck>1|1|"},
      {"placed rabbit without a grid", "<duck pos=\"0,0\"/>", "<rabbit pos=\"0,0\"/>"},
      {"actor outside", "<fox pos=\"3,2\"/>", "<fox pos=\"3,3\"/>"},
      {"no bg", "bg", "gb"},
  };
  for (const Case& c : cases) {
    XmlNode* doc = parseText(replaced(c.from, c.to));
    // The changed text must still be well-formed XML, so that the refusal comes from the loader
    // and not from the parser.
    ASSERT_NE(doc, nullptr) << c.what;
    GameBg* map = newMap();
    std::string error;
    EXPECT_FALSE(map->loadLevel(doc, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    // Nothing built, and the class-wide grid untouched.
    EXPECT_EQ(map->childCount(), 0u) << c.what;
    EXPECT_TRUE(map->cells()->empty()) << c.what;
    EXPECT_TRUE(map->specialBg()->empty()) << c.what;
    for (int kind = 0; kind < GameBg::kKinds; ++kind) EXPECT_EQ(map->mapSprites()[kind], nullptr) << c.what;
    // The grid size is shared by all maps, so a refused level that had already stored its 4 x 3
    // would disturb conversions elsewhere. Loading must therefore finish its checks before it
    // changes anything.
    EXPECT_EQ(GameBg::Columns(), 1) << c.what;
    EXPECT_EQ(GameBg::Rows(), 1) << c.what;
    map->removeFromParent();
  }
}

TEST_F(MapLoad, StepwiseLoadingChecksEachElement) {
  GameBg* map = newMap();
  XmlNode* doc = parseText(kValidLevel);
  // Specials before the grid exists have nowhere to go.
  EXPECT_FALSE(map->loadSpecialBackground(doc->findNode("special")));
  ASSERT_TRUE(map->loadBackground(doc->findNode("bg")));
  EXPECT_FALSE(map->loadBackground(doc->findNode("bg"))) << "loaded once";
  // Two values cannot fill twelve cells. The refusal leaves the slot null, so the complete grid
  // can still be loaded afterwards.
  XmlNode* shortGrid = parseText("<map><fox>1|1</fox></map>");
  EXPECT_FALSE(map->loadMapSprite(shortGrid));
  EXPECT_EQ(map->mapSprites()[0], nullptr);
  EXPECT_TRUE(map->loadSpecialBackground(doc->findNode("special")));
  EXPECT_TRUE(map->loadMapSprite(doc->findNode("map")));
  EXPECT_NE(map->mapSprites()[0], nullptr);
}

}  // namespace
