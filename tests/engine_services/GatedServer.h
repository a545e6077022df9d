#pragma once
// A test server whose replies wait until the test opens the gate, so a test
// can end the owner of a request while its reply is on the way.
#include <condition_variable>
#include <mutex>
#include <string>

#include "engine_services/TestHttpServer.h"

namespace svctest {

// Answers "/gate" only once the test opens the gate.
class GatedServer {
 public:
  GatedServer()
      : server_([this](const TestHttpServer::Request& r) {
          std::unique_lock<std::mutex> lock(mutex_);
          opened_.wait(lock, [this] { return open_; });
          return TestHttpServer::Reply{200, "late " + r.path};
        }) {}
  ~GatedServer() { open(); }
  void open() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      open_ = true;
    }
    opened_.notify_all();
  }
  std::string url(const std::string& path) const { return server_.url(path); }
  bool waitForRequests(size_t n) { return server_.waitForRequests(n); }

 private:
  std::mutex mutex_;
  std::condition_variable opened_;
  bool open_ = false;
  TestHttpServer server_;  // last: its threads stop before the gate goes
};

}  // namespace svctest
