#pragma once
// A small HTTP/1.1 server on 127.0.0.1 and an ephemeral port, one thread per
// connection, for testing the real client against a real socket.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace svctest {

class TestHttpServer {
 public:
  struct Request {
    std::string method, path, body;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string header(const std::string& name) const;  // "" when absent
  };
  struct Reply {
    int status = 200;
    std::string body;
    bool hang = false;  // keep the connection open, answer nothing
  };
  using Handler = std::function<Reply(const Request&)>;

  explicit TestHttpServer(Handler handler);
  // A peer that answers each connection's first bytes with `rawAnswer`, whatever
  // they were, and records them as a request with method "RAW" and those bytes
  // as its body (for clients that do not speak plain HTTP to it).
  explicit TestHttpServer(std::string rawAnswer);
  ~TestHttpServer();  // closes every connection and joins its threads
  TestHttpServer(const TestHttpServer&) = delete;
  TestHttpServer& operator=(const TestHttpServer&) = delete;

  std::string url(const std::string& path) const;
  // Blocks until `count` requests have arrived; false when `limit` ran out.
  bool waitForRequests(size_t count, std::chrono::milliseconds limit = std::chrono::seconds(20));
  std::vector<Request> requests() const;

  // A port on 127.0.0.1 that nothing listens on.
  static int closedPort();

 private:
  void start();
  void acceptLoop();
  void serve(int fd);
  bool readRequest(int fd, Request& out);
  void serveRaw(int fd);
  void record(const Request& request);

  Handler handler_;
  std::string rawAnswer_;
  int listenFd_ = -1;
  int wakeFds_[2] = {-1, -1};
  int port_ = 0;
  std::thread acceptThread_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool stopping_ = false;
  std::vector<Request> requests_;
  std::vector<int> connections_;
  std::vector<std::thread> workers_;
};

}  // namespace svctest
