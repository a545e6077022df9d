// The store file: decoding any bytes, reading any file, and what was
// decoded writing back the same values.
#include <cstdlib>

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool named = [] { return engine::KeyValueStore::setFormatName("kestrune-store"), true; }();
  (void)named;
  const std::string bytes = fuzzsupport::text(data, size);
  std::map<std::string, std::string> values;
  if (engine::KeyValueStore::decode(bytes, values)) {
    std::map<std::string, std::string> again;
    if (!engine::KeyValueStore::decode(engine::KeyValueStore::encode(values), again) || again != values)
      std::abort();
  }
  // The whole open path on a real file; a damaged one is moved aside.
  fuzzsupport::writeScratch("store/kestrune.store", bytes);
  engine::KeyValueStore store;
  const std::string path = fuzzsupport::scratchDir() + "/store/kestrune.store";
  const bool opened = store.open(path);
  if (opened != engine::KeyValueStore::decode(bytes, values)) std::abort();
  std::error_code ec;
  std::filesystem::remove_all(fuzzsupport::scratchDir() + "/store", ec);
  return 0;
}
