// Sprite-sheet property lists.
#include "FuzzSupport.h"
#include "engine/render/SpriteSheet.h"

// Parses the input as a sprite sheet, then its first 64 bytes at most as braced numbers, with room
// for four.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::SpriteSheet sheet;
  engine::parseSpriteSheet(fuzzsupport::text(data, size), sheet);
  float numbers[4];
  engine::parseBracedNumbers(fuzzsupport::text(data, size > 64 ? 64 : size), numbers, 4);
  return 0;
}
