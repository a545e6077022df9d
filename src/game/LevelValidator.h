#pragma once
// Checks a level document against the limits the map relies on before
// anything is built, so a broken level is refused whole. Every check
// answers "" when the element is fit, or a short reason.
#include <string>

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

  // The whole document: "bg" (required), "special", "map" and "sprite".
  static std::string checkLevel(quorvane::XmlNode* root);
  // The root's targets.
  static std::string checkTargets(quorvane::XmlNode* root);
  // "matrix", "imgSheet", every layer's "imgs" and its items; the grid size
  // is written to columns/rows when fit.
  static std::string checkBackground(quorvane::XmlNode* bg, int* columns, int* rows);
  static std::string checkSpecial(quorvane::XmlNode* special, int columns, int rows);
  static std::string checkMap(quorvane::XmlNode* map, int columns, int rows);
  // Every placed actor kind has a grid in `map` and starts inside the grid.
  static std::string checkSprites(quorvane::XmlNode* sprite, quorvane::XmlNode* map, int columns,
                                  int rows);

  static bool inside(const quorvane::MatrixElement& cell, int columns, int rows) {
    return cell.column >= 0 && cell.column < columns && cell.row >= 0 && cell.row < rows;
  }

 private:
  static std::string checkLayer(quorvane::XmlNode* layer, int columns, int rows);
  static std::string checkNumber(quorvane::XmlNode* node, const char* attr, long limit);
  static std::string checkCellAttr(quorvane::XmlNode* node, const char* attr, int columns, int rows);
};
