#include "game/LevelValidator.h"

#include <algorithm>
#include <set>
#include <string_view>

#include "core/Utility.h"
#include "game/LevelFields.h"
#include "game/LevelSchema.h"

using quorvane::MatrixElement;
using quorvane::Utility;
using quorvane::XmlNode;

namespace {

const XmlNode::Childs kNoChildren;

const XmlNode::Childs& childrenOf(XmlNode* node) {
  return node && node->childs() ? *node->childs() : kNoChildren;
}

std::string where(XmlNode* node) { return "<" + node->name() + ">"; }

}  // namespace

std::string LevelValidator::checkLevel(XmlNode* root) {
  if (!root) return "no level document";
  XmlNode* bg = root->findNode("bg");
  if (!bg) return "no <bg> element";
  int columns = 0;
  int rows = 0;
  std::string error = checkTargets(root);
  if (error.empty()) error = checkBackground(bg, &columns, &rows);
  if (error.empty()) error = checkSpecial(root->findNode("special"), columns, rows);
  XmlNode* map = root->findNode("map");
  if (error.empty()) error = checkMap(map, columns, rows);
  if (error.empty()) error = checkSprites(root->findNode("sprite"), map, columns, rows);
  return error;
}

std::string LevelValidator::checkNumber(XmlNode* node, const char* attr, long limit) {
  if (!node->hasAttr(attr)) return "";
  const long value = node->getAttrLong(attr, 0);
  if (value >= -limit && value <= limit) return "";
  return where(node) + " \"" + attr + "\" is out of range";
}

std::string LevelValidator::checkTargets(XmlNode* root) {
  for (const char* attr : {"ducks", "rabbits", "wolfs", "bears", "hunters"}) {
    std::string error = checkNumber(root, attr, kMaxCount);
    if (!error.empty()) return error;
  }
  return "";
}

std::string LevelValidator::checkBackground(XmlNode* bg, int* columns, int* rows) {
  if (!bg) return "no <bg> element";
  if (!bg->hasAttr("matrix")) return "<bg> has no \"matrix\"";
  std::vector<int> size = Utility::split2ArrInt(bg->getAttrString("matrix"), ',');
  if (size.size() != 2) return "<bg> \"matrix\" is not \"columns,rows\"";
  const int c = size[0];
  const int r = size[1];
  if (c < 1 || r < 1 || c > kMaxSide || r > kMaxSide || static_cast<long>(c) * r > kMaxCells) {
    return "<bg> \"matrix\" is out of range";
  }
  if (bg->getAttrString("imgSheet").empty()) return "<bg> has no \"imgSheet\"";
  for (XmlNode* layer : childrenOf(bg)) {
    std::string error = checkLayer(layer, c, r);
    if (!error.empty()) return error;
  }
  if (columns) *columns = c;
  if (rows) *rows = r;
  return "";
}

std::string LevelValidator::checkLayer(XmlNode* layer, int columns, int rows) {
  if (!layer->hasAttr("imgs")) return where(layer) + " has no \"imgs\"";
  // Every field counts, the empty ones too.
  const std::string imgs = layer->getAttrString("imgs");
  const long images = static_cast<long>(std::count(imgs.begin(), imgs.end(), '|')) + 1;
  std::string error;
  LevelFields::forEachField(layer->content(), '|', [&](std::string_view item) {
    int v[4];
    if (!error.empty() || !LevelFields::readInts(item, ',', v, 4)) return;  // malformed items are skipped when loading
    if (v[0] < 0 || v[0] >= images) {
      error = where(layer) + " item \"" + std::string(item) + "\": no such image";
    } else if (!inside(MatrixElement(v[1], v[2]), columns, rows)) {
      error = where(layer) + " item \"" + std::string(item) + "\": cell outside the grid";
    }
  });
  return error;
}

std::string LevelValidator::checkCellAttr(XmlNode* node, const char* attr, int columns, int rows) {
  MatrixElement cell = MatrixElement::parser(node->getAttrString(attr, "0,0").c_str());
  if (inside(cell, columns, rows)) return "";
  return where(node) + " \"" + attr + "\" is outside the grid";
}

std::string LevelValidator::checkSpecial(XmlNode* special, int columns, int rows) {
  for (XmlNode* child : childrenOf(special)) {
    if (!LevelSchema::isSpecialName(child->name())) continue;
    std::string error = checkCellAttr(child, "pos", columns, rows);
    if (error.empty() && child->name() == LevelSchema::kHole) error = checkCellAttr(child, "link", columns, rows);
    if (!error.empty()) return error;
  }
  return "";
}

std::string LevelValidator::checkMap(XmlNode* map, int columns, int rows) {
  const size_t cells = static_cast<size_t>(columns) * static_cast<size_t>(rows);
  for (XmlNode* grid : childrenOf(map)) {
    // Counted in place, so an oversized grid allocates nothing.
    if (LevelFields::count(grid->content(), '|') != cells) {
      return where(grid) + " grid does not hold columns x rows values";
    }
  }
  return "";
}

std::string LevelValidator::checkSprites(XmlNode* sprite, XmlNode* map, int columns, int rows) {
  std::set<int> kindsWithGrid;
  for (XmlNode* grid : childrenOf(map)) kindsWithGrid.insert(LevelSchema::kindOfGrid(grid->name()));
  for (XmlNode* actor : childrenOf(sprite)) {
    const int kind = LevelSchema::kindOf(actor->name());
    if (kind < 0) continue;  // not an actor; the play controller decides
    if (!kindsWithGrid.count(kind)) return where(actor) + " is placed but has no grid in <map>";
    std::string error = checkCellAttr(actor, "pos", columns, rows);
    for (const char* attr : {"vwalk", "vrun", "eye", "nose"}) {
      if (error.empty()) error = checkNumber(actor, attr, kMaxHundredths);
    }
    if (error.empty()) error = checkNumber(actor, "power", kMaxCount);
    if (!error.empty()) return error;
  }
  return "";
}
