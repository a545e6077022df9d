#pragma once
// Reading a sheet's property list into plain frame records (no textures yet).
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

struct SheetFrame {
  std::string name;
  Rect rect;           // texture pixels, top-left origin, un-rotated size
  bool rotated = false;
  Vec2 offset;         // y up
  Size originalSize;
};

struct SpriteSheet {
  std::string textureFileName;  // "" when the metadata names none
  std::vector<SheetFrame> frames;
};

// False (and `out` unspecified) for malformed XML, a missing `frames`
// dictionary or a frame whose numbers cannot be read.
bool parseSpriteSheet(const std::string& xml, SpriteSheet& out);

// Reads exactly `count` numbers from text like "{{1,2},{3,4}}".
bool parseBracedNumbers(const std::string& text, float* out, int count);

}  // namespace engine
