#pragma once
// Checks a level document against the limits the map relies on before
// anything is built, so a broken level is refused whole. Every check
// answers "" when the element is fit, or a short reason.
#include <string>
#include <vector>

#include "game/MatrixElement.h"
#include "xml/XmlNode.h"

class LevelValidator {
 public:
  // Grids larger than this are refused (the biggest real level has 384 cells).
  static constexpr int kMaxSide = 1024;
  static constexpr long kMaxCells = 1L << 16;
  // Targets, powers, and speeds and senses in hundredths of a cell: far
  // beyond any real level, and small enough that counting down a target or
  // multiplying by the cell size stays inside an int.
  static constexpr long kMaxCount = 1000000;
  static constexpr long kMaxHundredths = 1000000;
  // Actors placed in <sprite>: the busiest real level has a few dozen, and
  // every one costs each frame.
  static constexpr int kMaxActors = 256;
  // No layer item is shorter than "0,0,0,0|".
  static constexpr size_t kShortestTile = 8;

  // One item of a tile layer as written: image index, cell (row 0 on top)
  // and transform code.
  struct Tile {
    int image, column, row, trans;
  };
  // The items of each layer of "bg" that the map places, in document order:
  // what the check read, handed to the builder so it need not read it again.
  using Layers = std::vector<std::vector<Tile>>;

  // The whole document: "bg" (required), "special", "map" and "sprite".
  static std::string checkLevel(quorvane::XmlNode* root, Layers* layers = nullptr);
  // The root's targets.
  static std::string checkTargets(quorvane::XmlNode* root);
  // "matrix", "imgSheet", every layer's "imgs" and its items; the grid size
  // is written to columns/rows when fit.
  static std::string checkBackground(quorvane::XmlNode* bg, int* columns, int* rows,
                                     Layers* layers = nullptr);
  static std::string checkSpecial(quorvane::XmlNode* special, int columns, int rows);
  static std::string checkMap(quorvane::XmlNode* map, int columns, int rows);
  // Every placed actor kind has a grid in `map` and starts inside the grid.
  static std::string checkSprites(quorvane::XmlNode* sprite, quorvane::XmlNode* map, int columns,
                                  int rows);

  static bool inside(const quorvane::MatrixElement& cell, int columns, int rows) {
    return cell.column >= 0 && cell.column < columns && cell.row >= 0 && cell.row < rows;
  }

 private:
  static std::string checkLayer(quorvane::XmlNode* layer, int columns, int rows, std::vector<Tile>* tiles);
  static std::string checkNumber(quorvane::XmlNode* node, const char* attr, long limit);
  static std::string checkCellAttr(quorvane::XmlNode* node, const char* attr, int columns, int rows);
};
