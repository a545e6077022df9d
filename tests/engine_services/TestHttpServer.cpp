/*
 * Listens on a loopback socket and answers clients with a handler's reply or with a fixed run of
 * bytes. The constructor starts an accept thread, which gives each connection its own worker
 * running serve(). Workers add what they read to requests_ under mutex_ and signal changed_, which
 * waitForRequests() and hanging replies wait on. The destructor sets stopping_, shuts the open
 * connections down, wakes the accept thread through a pipe and joins every thread before it closes
 * the listening socket and the pipe.
 */
#include "engine_services/TestHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace svctest {

namespace {

// Binding to port 0 lets the kernel choose a free port, which getsockname() then reads back. The
// socket does not listen yet; start() adds that.
int boundSocket(int& port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  int yes = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    ::close(fd);
    return -1;
  }
  port = ntohs(addr.sin_port);
  return fd;
}

bool sendAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // A send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed peer
    // into an error return instead of a SIGPIPE that would end the test program.
    ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

const char* reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

}  // namespace

// Header names compare without regard to case, as HTTP requires; of duplicates the first one wins.
std::string TestHttpServer::Request::header(const std::string& name) const {
  for (const auto& [key, value] : headers)
    if (::strcasecmp(key.c_str(), name.c_str()) == 0) return value;
  return "";
}

TestHttpServer::TestHttpServer(Handler handler) : handler_(std::move(handler)) { start(); }

// The answer must not be empty: serve() takes a non-empty rawAnswer_ as the sign for raw mode, and
// handler_ is unset here.
TestHttpServer::TestHttpServer(std::string rawAnswer) : rawAnswer_(std::move(rawAnswer)) {
  start();
}

void TestHttpServer::start() {
  listenFd_ = boundSocket(port_);
  // Listening begins before the thread starts, so a client can connect as soon as the constructor
  // returns.
  if (listenFd_ < 0 || ::listen(listenFd_, 16) != 0 || ::pipe(wakeFds_) != 0) std::abort();
  acceptThread_ = std::thread([this] { acceptLoop(); });
}

TestHttpServer::~TestHttpServer() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Set under the lock, so a worker about to wait on changed_ cannot miss it and acceptLoop()
    // registers no connection afterwards.
    stopping_ = true;
    for (int fd : connections_) ::shutdown(fd, SHUT_RDWR);  // wakes blocked reads
  }
  changed_.notify_all();
  char byte = 1;
  (void)!::write(wakeFds_[1], &byte, 1);
  // The accept thread is the one that adds workers, so once it has ended workers_ can be walked
  // without the lock.
  acceptThread_.join();
  for (auto& t : workers_) t.join();
  ::close(listenFd_);
  ::close(wakeFds_[0]);
  ::close(wakeFds_[1]);
}

std::string TestHttpServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int TestHttpServer::closedPort() {
  int port = 0;
  int fd = boundSocket(port);
  if (fd >= 0) ::close(fd);
  return port;
}

bool TestHttpServer::waitForRequests(size_t count, std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> lock(mutex_);
  // The count runs from the server's start, so requests that came before this call are included.
  return changed_.wait_for(lock, limit, [&] { return requests_.size() >= count; });
}

std::vector<TestHttpServer::Request> TestHttpServer::requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

void TestHttpServer::acceptLoop() {
  for (;;) {
    pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakeFds_[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) continue;
    if (fds[1].revents) return;
    int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    std::lock_guard<std::mutex> lock(mutex_);
    // This connection came too late for the destructor's shutdown pass, so a worker reading from
    // it might never be woken.
    if (stopping_) {
      ::close(fd);
      return;
    }
    connections_.push_back(fd);
    workers_.emplace_back([this, fd] { serve(fd); });
  }
}

bool TestHttpServer::readRequest(int fd, Request& out) {
  std::string data;
  char buf[65536];
  size_t headerEnd;
  while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) return false;
    data.append(buf, static_cast<size_t>(n));
  }
  size_t lineEnd = data.find("\r\n");
  std::string line = data.substr(0, lineEnd);
  // "GET /a HTTP/1.1" splits at its first and last space into GET and /a; a line with fewer than
  // two spaces is refused.
  size_t sp1 = line.find(' '), sp2 = line.rfind(' ');
  if (sp1 == std::string::npos || sp2 <= sp1) return false;
  out.method = line.substr(0, sp1);
  out.path = line.substr(sp1 + 1, sp2 - sp1 - 1);
  size_t pos = lineEnd + 2;
  while (pos < headerEnd) {
    // The last header's line end is the first half of the blank-line marker, so a match is found
    // for each header.
    size_t end = data.find("\r\n", pos);
    std::string h = data.substr(pos, end - pos);
    size_t colon = h.find(':');
    if (colon != std::string::npos) {
      size_t v = h.find_first_not_of(' ', colon + 1);
      out.headers.emplace_back(h.substr(0, colon), v == std::string::npos ? "" : h.substr(v));
    }
    pos = end + 2;
  }
  // Without the header this gives 0, and the body is just what arrived along with the headers.
  size_t length = std::strtoul(out.header("Content-Length").c_str(), nullptr, 10);
  out.body = data.substr(headerEnd + 4);
  while (out.body.size() < length) {
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) return false;
    out.body.append(buf, static_cast<size_t>(n));
  }
  return true;
}

void TestHttpServer::record(const Request& request) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.push_back(request);
  }
  changed_.notify_all();
}

void TestHttpServer::serveRaw(int fd) {
  char buf[4096];
  ssize_t n = ::recv(fd, buf, sizeof buf, 0);
  if (n <= 0) return;
  Request request;
  request.method = "RAW";
  request.body.assign(buf, static_cast<size_t>(n));
  record(request);
  sendAll(fd, rawAnswer_);
  // Let the client read the answer before the connection goes.
  ::shutdown(fd, SHUT_WR);
  // Reads until the client closes or the destructor shuts the socket down, because closing with
  // unread input can reset the connection and lose the answer.
  while (::recv(fd, buf, sizeof buf, 0) > 0) {
  }
}

void TestHttpServer::serve(int fd) {
  Request request;
  if (!rawAnswer_.empty()) {
    serveRaw(fd);
  } else if (readRequest(fd, request)) {
    // Recorded before the handler runs, so waitForRequests() also sees requests that are left
    // hanging.
    record(request);
    Reply reply = handler_(request);
    if (reply.hang) {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [&] { return stopping_; });
    } else {
      sendAll(fd, "HTTP/1.1 " + std::to_string(reply.status) + " " + reason(reply.status) +
                      "\r\nContent-Length: " + std::to_string(reply.body.size()) +
                      "\r\nConnection: close\r\n\r\n" + reply.body);
    }
  }
  // The descriptor leaves connections_ and is closed under one lock, so the destructor cannot shut
  // down a number that has since been reused.
  std::lock_guard<std::mutex> lock(mutex_);
  connections_.erase(std::remove(connections_.begin(), connections_.end(), fd), connections_.end());
  ::shutdown(fd, SHUT_RDWR);
  ::close(fd);
}

}  // namespace svctest
