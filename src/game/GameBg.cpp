/*
 * Builds a level's map from XML and then answers questions about it during play. Loading checks
 * the document first, then makes one cell node per grid square, hangs the tile layers and the
 * holes, traps and water on those cells, and last reads a number grid per actor kind. The
 * background must come first, since the specials and grids are placed by the dimensions it sets,
 * which are static. In play the cells are culled to the view, and the path methods look for
 * straight or one-corner routes through a kind's open cells.
 */
#include "game/GameBg.h"

#include <cmath>
#include <limits>

#include "core/ScreenSolution.h"
#include "engine/render/SpriteFrame.h"
#include "game/HoleBg.h"
#include "game/LevelFields.h"
#include "game/LevelValidator.h"
#include "game/TrapBg.h"
#include "game/WaterBg.h"

using quorvane::MatrixElement;
using quorvane::ScreenSolution;
using quorvane::Utility;
using quorvane::XmlNode;

// One set for the class, not per map: init() resets it and buildBackground() fills it, so the
// values belong to the map touched last.
int GameBg::_bgCols = 1;
int GameBg::_bgRows = 1;
int GameBg::_sizeCell = 80;

namespace {

constexpr const char* kWaterTimer = "GameBg.water";
constexpr float kDesignCell = 80.0f;


const XmlNode::Childs kNoChildren;
const XmlNode::Childs& childrenOf(XmlNode* node) {
  return node && node->childs() ? *node->childs() : kNoChildren;
}

}  // namespace

GameBg::GameBg() {
  cells_ = engine::RefArray::create();
  specialBg_ = engine::RefArray::create();
}

GameBg* GameBg::create() { return engine::makeNode<GameBg>(); }

GameBg::~GameBg() { releaseMapSprite(true); }

bool GameBg::init() {
  if (!engine::Layer::init()) return false;
  _bgCols = 1;
  _bgRows = 1;
  _sizeCell = 80;
  // The trailing () nulls every slot, which gridValue() reads as a kind without a grid.
  mapSprites_ = new int*[kKinds]();
  schedule(kWaterTimer, [this](float dt) { updateSprite(dt); }, kWaterInterval);
  return true;
}

// --- loading --------------------------------------------------------------

bool GameBg::loadLevel(XmlNode* root, std::string* error) {
  // One check of the whole document; the builders below trust it.
  LevelValidator::Layers layers;
  std::string why = LevelValidator::checkLevel(root, &layers);
  if (why.empty() && !cells_->empty()) why = "the map is already loaded";
  // Stays null once something is wrong, so the steps after it are skipped and the first reason is
  // the one reported.
  XmlNode* bg = why.empty() ? root->findNode("bg") : nullptr;
  int size[2] = {0, 0};
  if (bg && !LevelFields::readInts(bg->getAttrString("matrix"), ',', size, 2)) why = "<bg> \"matrix\" is not \"columns,rows\"";
  if (why.empty() && !buildBackground(bg, size[0], size[1], layers)) why = "the tile sheet cannot be loaded";
  if (!why.empty()) {
    if (error) *error = why;
    return false;
  }
  buildSpecials(root->findNode("special"));
  buildGrids(root->findNode("map"));
  return true;
}

// Builds the background alone. Like loadLevel() it refuses a map that already has cells, which
// would otherwise get a second set behind the first.
bool GameBg::loadBackground(XmlNode* bg) {
  int columns = 0;
  int rows = 0;
  LevelValidator::Layers layers;
  if (!cells_->empty() || !LevelValidator::checkBackground(bg, &columns, &rows, &layers).empty()) return false;
  return buildBackground(bg, columns, rows, layers);
}

bool GameBg::buildBackground(XmlNode* bg, int columns, int rows, const LevelValidator::Layers& layers) {
  const std::string sheet = ScreenSolution::getImgStd(bg->getAttrString("imgSheet"));
  // Loaded before anything is changed, so a missing sheet leaves the map and the shared sizes as
  // they were.
  if (!engine::SpriteFrameCache::get().addSheet(sheet)) return false;

  _bgCols = columns;
  _bgRows = rows;
  const float edge = kDesignCell * ScreenSolution::getScaleFitD2S();
  const float scale = ScreenSolution::getScaleFitByStd();
  // Cut to whole pixels: an edge of 56 at scale 1.1 is 61.6, so the step is 61. The cells keep
  // their full scaled size and overlap by the fraction, which leaves no gaps.
  _sizeCell = static_cast<int>(scale * edge);
  const float s = static_cast<float>(_sizeCell);
  // Row by row, as getCell() looks a cell up by matrix2Index(): with 10 columns, column 3 of row 2
  // is item 23.
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      GameBgCell* cell = GameBgCell::create();
      cell->setPosition(static_cast<float>(c) * s, static_cast<float>(r) * s);
      cell->setScale(scale);
      cell->setContentSize({edge, edge});
      cells_->add(cell);
      add(cell);
    }
  }
  size_t z = 0;
  for (XmlNode* layer : childrenOf(bg)) {
    if (z < layers.size()) placeTiles(layer, layers[z], static_cast<int>(z));
    ++z;
  }
  setContentSize({static_cast<float>(columns) * s, static_cast<float>(rows) * s});
  return true;
}

// Parses the layer itself, unlike buildBackground(), which passes on the tiles the validator has
// already read. Records that do not parse are left out.
void GameBg::xml2Layer(XmlNode* layer, int z) {
  if (!layer) return;
  const std::string& content = layer->content();
  std::vector<LevelValidator::Tile> tiles;
  tiles.reserve(content.size() / LevelValidator::kShortestTile + 1);
  LevelFields::forEachRecord<4>(content, '|', ',', [&](std::string_view, const int* v, bool ok) {
    if (ok) tiles.push_back({v[0], v[1], v[2], v[3]});
  });
  placeTiles(layer, tiles, z);
}

void GameBg::placeTiles(XmlNode* layer, const std::vector<LevelValidator::Tile>& tiles, int z) {
  // Each image's frame is looked up once per layer, not once per tile.
  std::vector<engine::SpriteFrame*> images;
  engine::SpriteFrameCache& frames = engine::SpriteFrameCache::get();
  std::string name;
  const std::string* imgs = layer->attr("imgs");
  LevelFields::forEachField(imgs ? std::string_view(*imgs) : std::string_view(), '|', [&](std::string_view field) {
    name.assign(field);
    // Added even when no frame is found, so later names keep their index: in "a|b|c" image 2 is c
    // either way.
    images.push_back(frames.find(name));
  });
  // Placed last first: among equal z the item written first ends up on top.
  for (size_t n = tiles.size(); n > 0; --n) {
    const LevelValidator::Tile& tile = tiles[n - 1];
    if (tile.image < 0 || static_cast<size_t>(tile.image) >= images.size()) continue;
    MatrixElement cell = convertUI2GL(tile.column, tile.row);
    GameBgCell* target = getCell(&cell);
    engine::SpriteFrame* frame = images[static_cast<size_t>(tile.image)];
    if (target && frame) target->addBg(this, engine::Sprite::createWithFrame(frame), tile.trans, z);
  }
}

bool GameBg::loadSpecialBackground(XmlNode* special) {
  if (cells_->empty() || !LevelValidator::checkSpecial(special, _bgCols, _bgRows).empty()) {
    return false;
  }
  buildSpecials(special);
  return true;
}

void GameBg::buildSpecials(XmlNode* special) {
  for (XmlNode* child : childrenOf(special)) xml2SpecialBg(child);
}

void GameBg::xml2SpecialBg(XmlNode* node) {
  if (!node) return;
  const std::string& name = node->name();
  if (!isSpecialName(name)) return;
  MatrixElement cell = convertUI2GL(node->getAttrString("pos", "0,0").c_str());
  if (name == LevelSchema::kHole) {
    MatrixElement link = convertUI2GL(node->getAttrString("link", "0,0").c_str());
    addSpecial(node, HoleBg::create(name.c_str(), cell, link), cell);
  } else if (name == LevelSchema::kTrap) {
    addSpecial(node, TrapBg::create(name.c_str(), cell), cell);
  } else {
    addSpecial(node, WaterBg::create(name.c_str(), cell), cell);
  }
}

void GameBg::addSpecial(XmlNode* node, engine::Sprite* sprite, const MatrixElement& cell) {
  GameBgCell* target = getCell(&cell);
  if (!sprite || !target) return;
  target->addBg(this, sprite, node->getAttrInt("trans", 0), node->getAttrInt("layer", 0));
  // Listed only once it sits on a cell; updateSprite() walks this list to animate the water.
  specialBg_->add(sprite);
}

bool GameBg::loadMapSprite(XmlNode* map) {
  if (!LevelValidator::checkMap(map, _bgCols, _bgRows).empty()) return false;
  buildGrids(map);
  return true;
}

void GameBg::buildGrids(XmlNode* map) {
  for (XmlNode* child : childrenOf(map)) xml2MapSprite(child);
}

void GameBg::xml2MapSprite(XmlNode* node) {
  if (!node || !mapSprites_) return;
  const int kind = kindOfGrid(node->name());
  // Always a whole grid, so readers indexing by matrix2Index stay inside it.
  const size_t columns = static_cast<size_t>(_bgCols);
  const size_t length = columns * static_cast<size_t>(_bgRows);
  // Zeroed, so a text with too few numbers leaves 0 in the rest.
  int* grid = new int[length]();
  // The document lists rows top first; the grid keeps them bottom first.
  size_t c = 0;
  // For 3 columns and 2 rows the text 1|2|3|4|5|6 starts at index 3: 1, 2, 3 fill slots 3 to 5,
  // then row drops to 0 and 4, 5, 6 fill slots 0 to 2.
  size_t row = length - columns;  // where the current row starts
  LevelFields::forEachInt(node->content(), '|', [&](size_t i, int value) {
    if (i >= length) return;
    grid[row + c] = value;
    if (++c == columns) {
      c = 0;
      row -= columns;  // wraps after the last row, which the bound above stops
    }
  });
  delete[] mapSprites_[kind];
  mapSprites_[kind] = grid;
  gridLength_[kind] = length;
}

// --- geometry ---------------------------------------------------------------

MatrixElement GameBg::convertUI2GL(const char* text) {
  MatrixElement cell = MatrixElement::parser(text);
  convertUI2GL(&cell);
  return cell;
}

GameBg::PointF GameBg::getCenterCell(int c, int r) {
  const float s = static_cast<float>(_sizeCell);
  return {static_cast<float>(c) * s + s * 0.5f, static_cast<float>(r) * s + s * 0.5f};
}

GameBg::PointF GameBg::getCenterCellByPos(const PointF* p) {
  MatrixElement cell = getMatrix(p);
  return getCenterCell(&cell);
}

GameBgCell* GameBg::getCell(int c, int r) const {
  if (!isInside(c, r)) return nullptr;
  const size_t index = static_cast<size_t>(matrix2Index(c, r));
  // Tests this map's own cells too, of which there are none before loading.
  if (index >= cells_->count()) return nullptr;
  return static_cast<GameBgCell*>(cells_->at(index));
}

GameBgCell* GameBg::getCell(const MatrixElement* cell) const {
  return cell ? getCell(cell->column, cell->row) : nullptr;
}

// --- play -------------------------------------------------------------------

void GameBg::refreshView(const PointF* position) {
  if (cells_->empty() || !position) return;
  // The map moves under a fixed window, so the view lies at the opposite offset: a map at (-200,
  // 0) shows what starts at (200, 0). The size of rcView_ is not touched here.
  rcView_.origin = {-position->x, -position->y};
  const std::vector<engine::Ref*>& cells = cells_->items();
  for (size_t i = cells.size(); i > 0; --i) {
    auto* cell = static_cast<GameBgCell*>(cells[i - 1]);
    cell->setVisible(cell->boundingBox().intersects(rcView_));
  }
}

int GameBg::gridValue(int kind, int c, int r) const {
  if (kind < 0 || kind >= kKinds || !mapSprites_ || !mapSprites_[kind] || !isInside(c, r)) return 0;
  const size_t index = static_cast<size_t>(matrix2Index(c, r));
  // The length was stored when the grid was made; the shared dimensions may have changed since.
  return index < gridLength_[kind] ? mapSprites_[kind][index] : 0;
}

void GameBg::updateSprite(float /*dt*/) {
  const std::vector<engine::Ref*>& specials = specialBg_->items();
  for (size_t i = specials.size(); i > 0; --i) {
    if (auto* water = dynamic_cast<WaterBg*>(specials[i - 1])) water->nextFrame();
  }
}

// Frees the grids, and with alsoTable the pointer table as well. After that gridValue() answers 0
// and xml2MapSprite() does nothing, while a kept table can be filled again.
void GameBg::releaseMapSprite(bool alsoTable) {
  if (!mapSprites_) return;
  for (int k = kKinds - 1; k >= 0; --k) {
    delete[] mapSprites_[k];
    mapSprites_[k] = nullptr;
    gridLength_[k] = 0;
  }
  if (alsoTable) {
    delete[] mapSprites_;
    mapSprites_ = nullptr;
  }
}

// --- paths --------------------------------------------------------------------

// Every cell of a straight leg, both ends included, must be open. Cells
// outside the grid count as closed.
bool GameBg::lineOpen(int kind, const MatrixElement& from, const MatrixElement& to) const {
  // Expects both ends in one column or one row. With neither, the second loop would walk along
  // from.row and never look at to.row.
  if (from.column == to.column) {
    const int step = from.row >= to.row ? -1 : 1;
    for (int r = from.row;; r += step) {
      if (!isOpen(kind, from.column, r)) return false;
      if (r == to.row) return true;
    }
  }
  const int step = from.column >= to.column ? -1 : 1;
  for (int c = from.column;; c += step) {
    if (!isOpen(kind, c, from.row)) return false;
    if (c == to.column) return true;
  }
}

// Returns how many waypoints were written: 0 for no route, 2 for a straight one, 3 with a corner.
// 1 means there is nowhere to go, either because both cells are the same or because the target is
// outside, and no cell is tested for being open then. A route that would need two corners counts
// as none.
int GameBg::pathCells(int kind, const MatrixElement& from, const MatrixElement& to, MatrixElement out[3]) const {
  if (from.equal(to) || !isInside(to.column, to.row)) {
    out[0] = from;
    return 1;
  }
  if (from.column == to.column || from.row == to.row) {
    if (!lineOpen(kind, from, to)) return 0;
    out[0] = from;
    out[1] = to;
    return 2;
  }
  // The row leg first, then the column leg first.
  const MatrixElement corners[2] = {{to.column, from.row}, {from.column, to.row}};
  // From (1, 1) to (4, 3) the corners tried are (4, 1), then (1, 3).
  for (const MatrixElement& corner : corners) {
    if (lineOpen(kind, from, corner) && lineOpen(kind, corner, to)) {
      out[0] = from;
      out[1] = corner;
      out[2] = to;
      return 3;
    }
  }
  return 0;
}

// Unlike the overload taking points, an outside target yields the start cell alone here, not an
// empty list.
std::vector<MatrixElement> GameBg::getPathValid(int kind, const MatrixElement* from,
                                                const MatrixElement* to) const {
  if (!from || !to) return {};
  MatrixElement cells[3];
  const int n = pathCells(kind, *from, *to, cells);
  return std::vector<MatrixElement>(cells, cells + n);
}

size_t GameBg::skippedCells(const PointF& from, const MatrixElement* cells, int count) {
  // Already on the line toward the next waypoint: go straight on; otherwise
  // back to the own cell's centre first, never cutting a corner.
  if (count < 2) return 0;
  const PointF next = getCenterCell(&cells[1]);
  // With cells of 60 and the next centre at (150, 30), a start at (40, 30) shares y and goes
  // straight on; one at (40, 25) goes to (30, 30) first.
  return (from.x == next.x || from.y == next.y) ? 1 : 0;
}

std::vector<GameBg::PointF> GameBg::getPathValid(int kind, const PointF* from, const PointF* to) const {
  if (!from || !to) return {};
  const MatrixElement fromCell = getMatrix(from);
  const MatrixElement toCell = getMatrix(to);
  // No walking off the map toward a point outside it.
  if (!isInside(toCell.column, toCell.row)) return {};
  MatrixElement cells[3];
  const int n = pathCells(kind, fromCell, toCell, cells);
  if (n == 0) return {};
  // Outside targets are gone by now, so 1 means both points lie in the same cell.
  if (n == 1) {
    const PointF target = getCenterCell(&toCell);
    if (from->x == target.x || from->y == target.y) return {target};
    return {getCenterCell(&fromCell), target};
  }
  const size_t first = skippedCells(*from, cells, n);
  std::vector<PointF> points;
  points.reserve(static_cast<size_t>(n) - first);
  for (size_t i = first; i < static_cast<size_t>(n); ++i) points.push_back(getCenterCell(&cells[i]));
  return points;
}

// Gives the first point getPathValid() would return without building the list, so the two must
// choose alike. step is written only when the result is true.
bool GameBg::firstStepValid(int kind, const PointF* from, const PointF* to, PointF* step) const {
  if (!from || !to || !step) return false;
  const MatrixElement fromCell = getMatrix(from);
  const MatrixElement toCell = getMatrix(to);
  if (!isInside(toCell.column, toCell.row)) return false;
  MatrixElement cells[3];
  const int n = pathCells(kind, fromCell, toCell, cells);
  if (n == 0) return false;
  if (n == 1) {
    const PointF target = getCenterCell(&toCell);
    *step = (from->x == target.x || from->y == target.y) ? target : getCenterCell(&fromCell);
    return true;
  }
  *step = getCenterCell(&cells[skippedCells(*from, cells, n)]);
  return true;
}
