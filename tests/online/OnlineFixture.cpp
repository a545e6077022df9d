/*
 * Keeps the one core that the online tests share: made and retained on first use, handed to later
 * callers, and released by a global environment after the last test.
 */
#include "online/OnlineFixture.h"

namespace onlinetest {

namespace {

quorvane::AppCore* sharedCore = nullptr;

// Releases the core after the last test.
class CoreEnvironment : public ::testing::Environment {
 public:
  void TearDown() override {
    if (sharedCore) sharedCore->release();
    sharedCore = nullptr;
  }
};

// GoogleTest takes ownership of the environment and deletes it.
const auto* registered = ::testing::AddGlobalTestEnvironment(new CoreEnvironment());

}  // namespace

quorvane::AppCore* OnlineTest::core() {
  if (!sharedCore) {
    sharedCore = quorvane::AppCore::create();
    if (sharedCore) sharedCore->retain();
  }
  return sharedCore;
}

GameServer* OnlineTest::coreServerAt(const std::string& url, long timeoutMs) {
  // A timeout of zero or less adds no element to the settings.
  deploy(url, timeoutMs > 0 ? "<serverTimeoutMs>" + std::to_string(timeoutMs) + "</serverTimeoutMs>"
                            : std::string());
  quorvane::AppCore* c = core();
  if (!c) return nullptr;
  c->loadConfigOnline();
  return c->gameServer();
}

}  // namespace onlinetest
