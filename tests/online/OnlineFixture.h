#pragma once
// The UI fixture plus what the online code needs: deployment settings that
// point at a test server, a receiver for replies, frames pumped while the
// network works, and the program's one core (its teardown ends the engine's
// HTTP client, so it lives until the last test is done).
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "core/AppCore.h"
#include "core/DeploymentSettings.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "engine/services/MainThreadQueue.h"
#include "online/GameServer.h"
#include "ui/UiFixture.h"

namespace onlinetest {

// Collects the object callbacks it is given.
class Receiver : public engine::Node {
 public:
  static Receiver* create() { return engine::makeNode<Receiver>(); }
  void got(engine::Ref* reply) {
    ++calls;
    last = reply;
  }
  quorvane::CallBackO callback() { return quorvane::callbackO(&Receiver::got); }
  template <class T>
  T* lastAs() const {
    return dynamic_cast<T*>(last.get());
  }

  int calls = 0;
  engine::RefPtr<engine::Ref> last;

 protected:
  Receiver() = default;
  friend struct engine::NodeFactory;
};

class OnlineTest : public UiTest {
 public:
  using UiTest::UiTest;

 protected:
  void SetUp() override {
    UiTest::SetUp();
    deploy("http://127.0.0.1:9");
  }

  // Deployment settings naming `serverUrl` (and an analytics address).
  static void deploy(const std::string& serverUrl, const std::string& extra = "") {
    ASSERT_TRUE(quorvane::DeploymentSettings::shared().loadText(
        "<deployment><serverUrl>" + serverUrl + "</serverUrl>" + extra + "</deployment>"));
  }

  // The program's core, made on first use.
  static quorvane::AppCore* core();
  // A fresh game-server client in the core, aimed at `url`; its start-up
  // configuration requests go there too.
  static GameServer* coreServerAt(const std::string& url, long timeoutMs = 0);

  // Runs frames until `done` holds; waits for the network in between (the
  // only real-clock wait). False when `limit` ran out.
  bool pumpUntil(const std::function<bool()>& done,
                 std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      engine::MainThreadQueue::get().waitForPosts(std::chrono::milliseconds(20));
      step();
    }
    return true;
  }

  static engine::RefPtr<GameServer> serverAt(const std::string& url) {
    auto server = engine::RefPtr<GameServer>::adopt(new GameServer());
    server->baseUrl(url);
    return server;
  }
};

}  // namespace onlinetest
