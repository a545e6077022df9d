#include "GameHttpServer.h"

#include <dirent.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdlib>
#include <thread>

namespace kserver {
namespace {

// The game's client sends no body; anything larger is not one of ours.
constexpr size_t kMaxPayloadBytes = 4096;
constexpr size_t kKeepAliveRequests = 1000;
constexpr time_t kTimeoutSeconds = 5;
// An idle kept-alive connection holds a worker, and a stop waits for it to
// time out; the game's requests come in short bursts, so this can be short.
constexpr time_t kKeepAliveSeconds = 2;

void send(httplib::Response& res, const Reply& reply) {
  res.status = reply.status;
  res.set_header("Cache-Control", "no-store");
  res.set_content(reply.body, reply.contentType.c_str());
}

// The library listens with a backlog of 5, so a burst of new connections
// (64 clients starting together) loses SYNs and waits a second for the
// retry. Listening again on the bound socket only raises the backlog.
void widenBacklog(int port) {
  DIR* fds = opendir("/proc/self/fd");
  if (!fds) return;
  while (dirent* entry = readdir(fds)) {
    int fd = std::atoi(entry->d_name);
    if (fd <= 2 || fd == dirfd(fds)) continue;
    int accepting = 0;
    socklen_t size = sizeof accepting;
    sockaddr_storage address{};
    socklen_t addressSize = sizeof address;
    if (getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &accepting, &size) != 0 || !accepting ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &addressSize) != 0) {
      continue;
    }
    int boundPort = -1;
    if (address.ss_family == AF_INET) {
      boundPort = ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port);
    } else if (address.ss_family == AF_INET6) {
      boundPort = ntohs(reinterpret_cast<sockaddr_in6*>(&address)->sin6_port);
    }
    if (boundPort == port) listen(fd, SOMAXCONN);
  }
  closedir(fds);
}

}  // namespace

GameHttpServer::GameHttpServer(const GameRequests& requests, int threads)
    : http_(std::make_unique<httplib::Server>()) {
  size_t poolSize = threads < 1 ? 1 : static_cast<size_t>(threads);
  http_->new_task_queue = [poolSize] { return new httplib::ThreadPool(poolSize); };
  // Headers and body leave in separate writes; without this each reply
  // waits for the peer's delayed acknowledgement.
  http_->set_tcp_nodelay(true);
  http_->set_payload_max_length(kMaxPayloadBytes);
  http_->set_keep_alive_max_count(kKeepAliveRequests);
  http_->set_keep_alive_timeout(kKeepAliveSeconds);
  http_->set_read_timeout(kTimeoutSeconds);
  http_->set_write_timeout(kTimeoutSeconds);

  // The library's default adds SO_REUSEPORT, which would let a second
  // server start on a port that is in use and quietly take half its
  // requests. Address reuse alone still allows a quick restart.
  http_->set_socket_options([](int sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });

  const GameRequests* r = &requests;
  http_->Get("/mobile/GameHighScoresByCode", [r](const httplib::Request& req, httplib::Response& res) {
    send(res, r->highScores(req.params));
  });
  http_->Get("/mobile/AddGameHighScores", [r](const httplib::Request& req, httplib::Response& res) {
    send(res, r->addHighScore(req.params));
  });
  http_->Get("/mobile/GetGift", [r](const httplib::Request& req, httplib::Response& res) {
    send(res, r->getGift(req.params));
  });
  http_->Get("/mobile/GameConfig", [r](const httplib::Request& req, httplib::Response& res) {
    send(res, r->gameConfig(req.params, req.remote_addr));
  });
  http_->Get(R"(/game/KESTRUNE/([^/]+)/)", [r](const httplib::Request& req, httplib::Response& res) {
    send(res, r->adsConfig(req.matches[1]));
  });
}

GameHttpServer::~GameHttpServer() = default;

int GameHttpServer::bind(const std::string& host, int port) {
  int bound = port == 0 ? http_->bind_to_any_port(host.c_str())
                        : (http_->bind_to_port(host.c_str(), port) ? port : -1);
  if (bound > 0) widenBacklog(bound);
  return bound;
}

bool GameHttpServer::run() {
  running_ = true;
  bool served = stopping_ || http_->listen_after_bind();
  running_ = false;
  return served;
}

// The library ignores a stop that comes before its loop has started, so a
// stop waits for the loop (or for run() to give up) before it lands.
void GameHttpServer::stop() {
  stopping_ = true;
  while (running_ && !http_->is_running()) std::this_thread::yield();
  http_->stop();
}

}  // namespace kserver
