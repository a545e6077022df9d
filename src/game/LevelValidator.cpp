/*
 * Walks a level document from the root's targets through background, special cells and grids to
 * the placed actors, and stops at the first reason to refuse it. The background check comes before
 * the other cell checks because it yields the grid size they measure against. A reason travels
 * back as text, with "" meaning fit, so each step runs only while the text is still empty. Given a
 * Layers, the same walk also collects the tiles it has read.
 */
#include "game/LevelValidator.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "game/LevelFields.h"
#include "game/LevelSchema.h"

using quorvane::MatrixElement;
using quorvane::XmlNode;

namespace {

// Shared by every lookup that finds no children, so childrenOf can return a reference that
// outlives the call.
const XmlNode::Childs kNoChildren;

// A null node and a node without a child list both read as empty, which lets the loops below take
// optional elements without testing them first.
const XmlNode::Childs& childrenOf(XmlNode* node) {
  return node && node->childs() ? *node->childs() : kNoChildren;
}

std::string where(XmlNode* node) { return "<" + node->name() + ">"; }

// atol, with plain digits (most numbers of a level) read in place.
long toLong(const std::string& text) {
  constexpr size_t kSafeDigits = 18;
  // Empty and longer texts go to atol, so the loop below handles 18 digits at most.
  if (text.empty() || text.size() > kSafeDigits) return std::atol(text.c_str());
  long value = 0;
  for (char c : text) {
    // A sign, blank or other character hands the whole text to atol: "384" is summed here, "-5" is
    // not.
    if (c < '0' || c > '9') return std::atol(text.c_str());
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

// The element lookups may give null: for "special", "map" and "sprite" that means nothing to
// check, while a missing "bg" is refused at once.
std::string LevelValidator::checkLevel(XmlNode* root, Layers* layers) {
  if (!root) return "no level document";
  XmlNode* bg = root->findNode("bg");
  if (!bg) return "no <bg> element";
  int columns = 0;
  int rows = 0;
  std::string error = checkTargets(root);
  if (error.empty()) error = checkBackground(bg, &columns, &rows, layers);
  if (error.empty()) error = checkSpecial(root->findNode("special"), columns, rows);
  XmlNode* map = root->findNode("map");
  if (error.empty()) error = checkMap(map, columns, rows);
  if (error.empty()) error = checkSprites(root->findNode("sprite"), map, columns, rows);
  return error;
}

// A missing attribute passes. The limit is inclusive on both sides: with 1000000, the values
// -1000000 and 1000000 pass and 1000001 does not.
std::string LevelValidator::checkNumber(XmlNode* node, const char* attr, long limit) {
  const std::string* text = node->attr(attr);
  if (!text) return "";
  const long value = toLong(*text);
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

// columns and rows are written at the very end, so a refused background leaves the caller's values
// alone. After a refusal, layers may hold the tiles read up to that point.
std::string LevelValidator::checkBackground(XmlNode* bg, int* columns, int* rows, Layers* layers) {
  if (!bg) return "no <bg> element";
  const std::string* matrix = bg->attr("matrix");
  if (!matrix) return "<bg> has no \"matrix\"";
  int size[2] = {0, 0};
  // Two fields exactly: "24,16" is read, "24" and "24,16,1" are refused.
  if (!LevelFields::readInts(*matrix, ',', size, 2)) return "<bg> \"matrix\" is not \"columns,rows\"";
  const int c = size[0];
  const int r = size[1];
  // Both sides are bounded before they are multiplied. 1024 x 64 gives 65536 cells and still fits;
  // 1024 x 65 gives 66560 and does not.
  if (c < 1 || r < 1 || c > kMaxSide || r > kMaxSide || static_cast<long>(c) * r > kMaxCells) {
    return "<bg> \"matrix\" is out of range";
  }
  const std::string* sheet = bg->attr("imgSheet");
  if (!sheet || sheet->empty()) return "<bg> has no \"imgSheet\"";
  // Sized once before the loop, so the element pointers handed to checkLayer stay valid and index
  // z matches the layer's place in the document.
  if (layers) layers->assign(childrenOf(bg).size(), {});
  size_t z = 0;
  for (XmlNode* layer : childrenOf(bg)) {
    std::string error = checkLayer(layer, c, r, layers ? &(*layers)[z++] : nullptr);
    if (!error.empty()) return error;
  }
  if (columns) *columns = c;
  if (rows) *rows = r;
  return "";
}

std::string LevelValidator::checkLayer(XmlNode* layer, int columns, int rows, std::vector<Tile>* tiles) {
  const std::string* imgs = layer->attr("imgs");
  if (!imgs) return where(layer) + " has no \"imgs\"";
  // Every field counts, the empty ones too.
  const long images = static_cast<long>(std::count(imgs->begin(), imgs->end(), '|')) + 1;
  std::string error;
  const std::string& content = layer->content();
  // The + 1 stands for the last item, which has no bar after it: ten items "0,0,0,0" take 79
  // bytes, and 79 / 8 + 1 = 10.
  if (tiles) tiles->reserve(content.size() / kShortestTile + 1);
  LevelFields::forEachRecord<4>(content, '|', ',', [&](std::string_view item, const int* v, bool ok) {
    // forEachRecord cannot be stopped early, so after the first error the remaining items are
    // passed over and that error is kept.
    if (!error.empty() || !ok) return;  // malformed items are skipped when loading
    // With two images the valid indexes are 0 and 1.
    if (v[0] < 0 || v[0] >= images) {
      error = where(layer) + " item \"" + std::string(item) + "\": no such image";
    } else if (!inside(MatrixElement(v[1], v[2]), columns, rows)) {
      error = where(layer) + " item \"" + std::string(item) + "\": cell outside the grid";
    } else if (tiles) {
      tiles->push_back({v[0], v[1], v[2], v[3]});
    }
  });
  return error;
}

std::string LevelValidator::checkCellAttr(XmlNode* node, const char* attr, int columns, int rows) {
  const std::string* text = node->attr(attr);
  // A missing attribute counts as cell (0, 0), and so does text that is not two numbers. Both
  // pass, since a fit grid has at least one cell; on 24 columns, "24,3" is refused.
  MatrixElement cell = MatrixElement::parser(text ? text->c_str() : "0,0");
  if (inside(cell, columns, rows)) return "";
  return where(node) + " \"" + attr + "\" is outside the grid";
}

std::string LevelValidator::checkSpecial(XmlNode* special, int columns, int rows) {
  for (XmlNode* child : childrenOf(special)) {
    if (!LevelSchema::isSpecialName(child->name())) continue;
    std::string error = checkCellAttr(child, "pos", columns, rows);
    // Only a hole leads somewhere, so "link" is checked for it alone, and after "pos" has passed.
    if (error.empty() && child->name() == LevelSchema::kHole) error = checkCellAttr(child, "link", columns, rows);
    if (!error.empty()) return error;
  }
  return "";
}

// Each grid needs one value per cell: 24 x 16 needs 384 values, hence 383 bars. Empty content
// counts as none and is refused; the values themselves are not judged here.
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
  // Indexed by actor kind. A grid with an unknown name marks kind 0, following kindOfGrid.
  bool kindsWithGrid[LevelSchema::kMaxKinds] = {};
  for (XmlNode* grid : childrenOf(map)) kindsWithGrid[LevelSchema::kindOfGrid(grid->name())] = true;
  int actors = 0;
  for (XmlNode* actor : childrenOf(sprite)) {
    const int kind = LevelSchema::kindOf(actor->name());
    if (kind < 0) continue;  // not an actor; the play controller decides
    // Elements that are not actors were skipped above and do not count. The 256th actor passes,
    // the 257th is refused.
    if (++actors > kMaxActors) return "more than " + std::to_string(kMaxActors) + " actors in <sprite>";
    if (!kindsWithGrid[kind]) return where(actor) + " is placed but has no grid in <map>";
    std::string error = checkCellAttr(actor, "pos", columns, rows);
    for (const char* attr : {"vwalk", "vrun", "eye", "nose"}) {
      // Tested inside the loop, so the first reason survives the attributes that follow.
      if (error.empty()) error = checkNumber(actor, attr, kMaxHundredths);
    }
    if (error.empty()) error = checkNumber(actor, "power", kMaxCount);
    if (!error.empty()) return error;
  }
  return "";
}
