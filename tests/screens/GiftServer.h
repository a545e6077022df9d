#pragma once
// A tiny HTTP server on 127.0.0.1 standing in for the game server and the
// analytics service: it answers every request with the reply its handler
// chooses for the path, on a thread of its own, one connection at a time,
// and keeps each request's path and body.
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class GiftServer {
 public:
  struct Reply {
    int status = 200;
    std::string body;
  };
  // Gets the request's path with its query.
  using Handler = std::function<Reply(const std::string& path)>;

  explicit GiftServer(Handler handler);
  ~GiftServer();  // stops the thread and closes the socket
  GiftServer(const GiftServer&) = delete;
  GiftServer& operator=(const GiftServer&) = delete;

  bool listening() const { return fd_ >= 0; }
  std::string baseUrl() const;
  std::vector<std::string> paths() const;
  std::vector<std::string> bodies() const;

 private:
  void serve();
  void answer(int client);

  Handler handler_;
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<std::string> paths_;
  std::vector<std::string> bodies_;
};
