// The tutorial script.
#include "FuzzSupport.h"
#include "gamescreen/TutorialManager.h"

// Puts the input in a scratch file, because the tutorial manager loads by file name, then loads
// and releases it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::useEngine();
  fuzzsupport::writeScratch("fuzz_tutorial.xml", fuzzsupport::text(data, size));
  TutorialManager tutorials;
  tutorials.load("fuzz_tutorial.xml");
  tutorials.release();
  fuzzsupport::endRun();
  return 0;
}
