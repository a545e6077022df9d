// Language files, read as the game reads "language/en.xml".
#include "FuzzSupport.h"
#include "core/LanguageManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::useEngine();
  fuzzsupport::writeScratch("language/en.xml", fuzzsupport::text(data, size));
  quorvane::LanguageManager language;
  language.load("en");
  return 0;
}
