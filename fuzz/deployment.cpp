// The deployment settings file.
#include "FuzzSupport.h"
#include "core/DeploymentSettings.h"

// Loads the input, taken as text, into the shared deployment settings object.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  quorvane::DeploymentSettings::shared().loadText(fuzzsupport::text(data, size));
  return 0;
}
