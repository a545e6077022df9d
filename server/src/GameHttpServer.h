#pragma once
// The HTTP side: the five paths the game requests, each handed to
// GameRequests. Nothing is logged; query strings carry device ids.
#include <atomic>
#include <memory>
#include <string>

#include "GameRequests.h"

namespace httplib {
class Server;
}

namespace kserver {

class GameHttpServer {
 public:
  static constexpr int kDefaultThreads = 64;

  // `threads` bounds the connections served at once (others wait).
  GameHttpServer(const GameRequests& requests, int threads = kDefaultThreads);
  ~GameHttpServer();
  GameHttpServer(const GameHttpServer&) = delete;
  GameHttpServer& operator=(const GameHttpServer&) = delete;

  // Binds `host`:`port` (0: any free port). The bound port, or -1.
  int bind(const std::string& host, int port);
  // Serves until stop(); false when it could not serve at all.
  bool run();
  // Safe from any thread; run() returns once open requests are answered.
  void stop();

 private:
  std::unique_ptr<httplib::Server> http_;
  std::atomic<bool> running_{false};
  std::atomic<bool> stopping_{false};
};

}  // namespace kserver
