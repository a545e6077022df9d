#pragma once
// The event-driven HTTP side (libmicrohttpd, epoll): a few threads, each
// with its own event loop, serve every connection, so idle or half-open
// connections cost a descriptor and a little memory, never a thread.
// Nothing is logged; query strings carry device ids.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>

#include "Reply.h"

struct MHD_Daemon;

namespace kserver {

struct HttpLimits {
  static constexpr int kDefaultThreads = 4;
  int threads = kDefaultThreads;
  // Request line and headers together, per connection.
  int headerBytes = 16 * 1024;
  // None of the game's requests has a body.
  int bodyBytes = 4096;
  // A connection that sends nothing for this long is closed; so is one
  // that is sending its headers too slowly.
  int idleSeconds = 10;
  // Open connections at once; more are closed as they arrive.
  int maxConnections = 20000;
  // Open connections from one address; 0: no limit.
  int perAddressConnections = 0;
};

using HttpHandler = std::function<Reply(const HttpRequest&)>;

class HttpServer {
 public:
  HttpServer(HttpHandler handler, HttpLimits limits);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds `host`:`port` (0: any free port) and starts serving. The bound
  // port, or -1.
  int bind(const std::string& host, int port);
  // Waits until stop(); false when it was never serving.
  bool run();
  // Safe from any thread; every connection is closed before it returns.
  void stop();

  unsigned openConnections() const;
  const HttpHandler& handler() const { return handler_; }
  const HttpLimits& limits() const { return limits_; }

 private:
  HttpHandler handler_;
  HttpLimits limits_;
  std::atomic<MHD_Daemon*> daemon_{nullptr};
  std::mutex mutex_;
  std::condition_variable stopped_;
  bool stopping_ = false;
};

}  // namespace kserver
