// A picture file as the game loads one: our check of its bytes, then the
// image library's decode, through the texture cache.
#include "FuzzSupport.h"
#include "engine/render/Texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::useEngine();
  fuzzsupport::writeScratch("fuzz/picture.png", fuzzsupport::text(data, size));
  engine::TextureCache::get().load("fuzz/picture.png");
  engine::TextureCache::get().remove("fuzz/picture.png");
  fuzzsupport::endRun();
  return 0;
}
