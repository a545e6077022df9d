#pragma once
// A real HTTP server on 127.0.0.1 (cpp-httplib) answering every GET and
// POST through one handler, and remembering what arrived.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace onlinetest {

class LocalServer {
 public:
  struct Seen {
    std::string method;
    std::string path;    // decoded, without the query
    std::string target;  // as it came on the request line
    std::string body;
    std::string authorization;
    std::string contentType;
  };
  struct Answer {
    int status = 200;
    std::string body;
    bool hang = false;  // accept, then never answer
  };
  using Handler = std::function<Answer(const Seen&)>;

  explicit LocalServer(Handler handler);
  ~LocalServer();  // lets hanging requests go, then stops and joins
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;

  bool running() const { return port_ > 0; }
  std::string url() const;
  std::vector<Seen> seen() const;
  std::vector<Seen> seen(const std::string& path) const;
  // Blocks until `count` requests have arrived (true) or `limit` ran out.
  bool waitForRequests(size_t count, std::chrono::milliseconds limit = std::chrono::seconds(5));

  // An address where nothing listens.
  static std::string unreachableUrl();

 private:
  Handler handler_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Seen> seen_;
  bool closing_ = false;
  std::atomic<bool> done_{false};
};

}  // namespace onlinetest
