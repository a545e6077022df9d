#pragma once
// The level map: a grid of cell nodes with their tiles, the special cells
// (holes, traps, water), one walkability grid per actor kind, view culling
// and the path queries. The grid geometry is class-wide: one map at a time.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/Utility.h"
#include "engine/base/RefArray.h"
#include "engine/scene/Layer.h"
#include "game/GameBgCell.h"
#include "game/LevelSchema.h"
#include "game/LevelValidator.h"
#include "game/MatrixElement.h"
#include "xml/XmlNode.h"

class GameBg : public engine::Layer {
 public:
  using PointF = quorvane::PointF;
  using SizeF = quorvane::SizeF;
  using RectF = quorvane::RectF;
  using MatrixElement = quorvane::MatrixElement;
  using XmlNode = quorvane::XmlNode;

  // One walkability grid per actor kind of the kind table.
  static constexpr int kKinds = LevelSchema::kMaxKinds;
  static constexpr float kWaterInterval = 0.2f;

  static GameBg* create();  // autoreleased, or null
  ~GameBg() override;
  bool init() override;

  // --- names of the level document ------------------------------------
  // The actor kind of an element's name, or -1.
  static int kindOf(const std::string& name) { return LevelSchema::kindOf(name); }
  // The kind a "map" child stands for: unknown names count as the fox's.
  static int kindOfGrid(const std::string& name) { return LevelSchema::kindOfGrid(name); }
  static bool isSpecialName(const std::string& name) { return LevelSchema::isSpecialName(name); }

  // --- loading ----------------------------------------------------------
  void setViewSize(SizeF size) { rcView_.size = size; }
  // Checks the whole document first and builds nothing when it is broken;
  // the reason goes to `error` when given.
  bool loadLevel(XmlNode* root, std::string* error = nullptr);
  // Each checks its element before building; false builds nothing. A map
  // loads "bg" once, then "special", then "map".
  bool loadBackground(XmlNode* bg);
  bool loadSpecialBackground(XmlNode* special);
  bool loadMapSprite(XmlNode* map);
  void xml2Layer(XmlNode* layer, int z);
  void xml2SpecialBg(XmlNode* node);
  void xml2MapSprite(XmlNode* node);

  // --- geometry (class-wide, unchecked arithmetic) ------------------------
  static int Columns() { return _bgCols; }
  static int Rows() { return _bgRows; }
  static int CellSize() { return _sizeCell; }
  static int matrix2Index(int c, int r) { return c + r * _bgCols; }
  static int matrix2Index(const MatrixElement* cell) { return matrix2Index(cell->column, cell->row); }
  static MatrixElement index2Matrix(int i) { return {i % _bgCols, i / _bgCols}; }
  static void convertUI2GL(MatrixElement* cell) { cell->row = _bgRows - cell->row - 1; }
  static MatrixElement convertUI2GL(int c, int r) { return {c, _bgRows - r - 1}; }
  static MatrixElement convertUI2GL(const char* text);
  static PointF getCenterCell(int c, int r);
  static PointF getCenterCell(const MatrixElement* cell) { return getCenterCell(cell->column, cell->row); }
  // Each quotient truncated toward zero; inline, as every step asks.
  static MatrixElement getMatrix(const PointF* p) {
    if (!p) return {};
    const float s = static_cast<float>(_sizeCell);
    return {truncate(p->x / s), truncate(p->y / s)};
  }
  // Truncation toward zero that stays defined for any float.
  static int truncate(float v) {
    if (std::isnan(v)) return 0;
    if (v <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (v >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(v);
  }
  static PointF getCenterCellByPos(const PointF* p);
  static bool isInside(int c, int r) { return c >= 0 && c < _bgCols && r >= 0 && r < _bgRows; }

  // Null outside the grid.
  GameBgCell* getCell(int c, int r) const;
  GameBgCell* getCell(const MatrixElement* cell) const;
  engine::RefArray* cells() const { return cells_.get(); }

  // --- play ---------------------------------------------------------------
  virtual RectF getRcView() const { return rcView_; }
  // HoleBg, TrapBg and WaterBg in document order.
  virtual engine::RefArray* specialBg() const { return specialBg_.get(); }
  // Entry k: the grid of kind k (null when the level has none), indexed by
  // matrix2Index.
  virtual int** mapSprites() const { return mapSprites_; }
  // Culls the cells against the window; `position` is the controller's.
  virtual void refreshView(const PointF* position);
  // Grid value of a kind at a cell; 0 outside the grid or without a grid.
  int gridValue(int kind, int c, int r) const;
  bool isOpen(int kind, int c, int r) const { return gridValue(kind, c, r) != 0; }

  // The water timer.
  void updateSprite(float dt);
  // Frees the six grids (last first) and, with alsoTable, the table itself.
  void releaseMapSprite(bool alsoTable);

  // --- paths: at most one turn, the row leg first -------------------------
  // [from], [from, to], [from, corner, to] or empty.
  std::vector<MatrixElement> getPathValid(int kind, const MatrixElement* from,
                                          const MatrixElement* to) const;
  // Cell centres to walk to; empty when there is no path.
  std::vector<PointF> getPathValid(int kind, const PointF* from, const PointF* to) const;
  // The first of those centres, without building the list (the rule tick
  // asks this for every chase); false when there is no path.
  bool firstStepValid(int kind, const PointF* from, const PointF* to, PointF* step) const;

 protected:
  GameBg();

 private:
  friend struct engine::NodeFactory;

  // The builders behind the loaders, for an element already checked.
  bool buildBackground(XmlNode* bg, int columns, int rows, const LevelValidator::Layers& layers);
  // A layer's items, read and in document order, onto their cells.
  void placeTiles(XmlNode* layer, const std::vector<LevelValidator::Tile>& tiles, int z);
  void buildSpecials(XmlNode* special);
  void buildGrids(XmlNode* map);
  bool lineOpen(int kind, const MatrixElement& from, const MatrixElement& to) const;
  // The cells of the matrix path into out (at most three); 0 when none.
  int pathCells(int kind, const MatrixElement& from, const MatrixElement& to, MatrixElement out[3]) const;
  // Of the points path from `from` over `cells`, how many cells it skips:
  // the own cell's centre is left out when already on the line onward.
  static size_t skippedCells(const PointF& from, const MatrixElement* cells, int count);
  void addSpecial(XmlNode* node, engine::Sprite* sprite, const MatrixElement& cell);

  static int _bgCols;
  static int _bgRows;
  static int _sizeCell;

  RectF rcView_{0, 0, 1, 1};
  engine::RefPtr<engine::RefArray> cells_;
  engine::RefPtr<engine::RefArray> specialBg_;
  int** mapSprites_ = nullptr;             // owned, kKinds entries
  size_t gridLength_[kKinds] = {};
};
