/*
 * Runs an HTTP server on a thread of its own, copies what each GET or POST carried into a list,
 * and answers through the handler. One mutex guards the list and the closing flag, and one
 * condition variable wakes both the tests that wait for requests and the handlers that hang. The
 * destructor raises the flag before it stops the server, since a handler still hanging would hold
 * up the join.
 */
#include "online/LocalServer.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace onlinetest {

LocalServer::LocalServer(Handler handler) : handler_(std::move(handler)) {
  server_ = std::make_unique<httplib::Server>();
  // One request per connection: an idle kept-alive socket would hold the
  // shutdown up for seconds.
  server_->set_keep_alive_max_count(1);
  auto serve = [this](const httplib::Request& req, httplib::Response& res) {
    Seen seen{req.method, req.path, req.target, req.body, req.get_header_value("Authorization"),
              req.get_header_value("Content-Type")};
    {
      std::lock_guard<std::mutex> lock(mutex_);
      seen_.push_back(seen);
    }
    changed_.notify_all();
    // Called without the lock, so the handler may itself call seen(), which already includes this
    // request. httplib serves from a thread pool, so handlers can overlap.
    const Answer answer = handler_ ? handler_(seen) : Answer{};
    if (answer.hang) {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [this] { return closing_; });
    }
    res.status = answer.status;
    res.set_content(answer.body, "text/plain");
  };
  server_->Get(".*", serve);
  server_->Post(".*", serve);
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) {
    // With no port there is no thread either: running() is false and the destructor skips its wait
    // and its join.
    port_ = 0;
    return;
  }
  thread_ = std::thread([this] {
    server_->listen_after_bind();
    done_ = true;
  });
}

LocalServer::~LocalServer() {
  {
    // Set under the mutex, so a handler between checking the flag and falling asleep cannot miss
    // the wake-up.
    std::lock_guard<std::mutex> lock(mutex_);
    closing_ = true;
  }
  changed_.notify_all();
  // stop() only takes once the accept loop runs; it starts within moments.
  while (thread_.joinable() && !done_ && !server_->is_running()) std::this_thread::yield();
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

std::string LocalServer::url() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::vector<LocalServer::Seen> LocalServer::seen() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return seen_;
}

std::vector<LocalServer::Seen> LocalServer::seen(const std::string& path) const {
  std::vector<Seen> matching;
  for (const Seen& s : seen()) {
    if (s.path == path) matching.push_back(s);
  }
  return matching;
}

bool LocalServer::waitForRequests(size_t count, std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, limit, [&] { return seen_.size() >= count; });
}

std::string LocalServer::unreachableUrl() {
  // Bind a port, then let it go: nothing listens there afterwards.
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  // The port stays 0, which lets the system pick a free one; getsockname then tells which.
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof addr;
  int port = 9;
  if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length) == 0) {
    port = ntohs(addr.sin_port);
  }
  if (fd >= 0) close(fd);
  return "http://127.0.0.1:" + std::to_string(port);
}

}  // namespace onlinetest
