#pragma once
// Small helpers shared by the service tests: a wait that keeps draining the
// main-thread queue (scratch folders and file reads come from tests/support).
#include <chrono>
#include <functional>
#include <string>

#include "support/TempDir.h"

namespace svctest {

using testsupport::fileExists;
using testsupport::readFile;
using testsupport::TempDir;

// Drains the main-thread queue until `done` holds, waiting for posts in
// between; false when `limit` ran out. `done` must turn true only by running
// something posted.
bool drainUntil(const std::function<bool()>& done,
                std::chrono::milliseconds limit = std::chrono::seconds(20));

}  // namespace svctest
