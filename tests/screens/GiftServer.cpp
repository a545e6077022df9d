/*
 * Runs the accept loop and a small part of HTTP on one thread. The constructor binds the socket
 * and starts serve(), which hands each connection to answer(); that reads the request, records it,
 * asks the handler and sends the reply. The mutex guards the records, so paths() and bodies() can
 * copy them while the thread works. The handler runs on the server's thread, not the caller's.
 */
#include "GiftServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

GiftServer::GiftServer(Handler handler) : handler_(std::move(handler)) {
  fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd_ < 0) return;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port, which getsockname() reads back for baseUrl().
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd_, 8) != 0 ||
      ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    ::close(fd_);
    fd_ = -1;
    return;
  }
  port_ = ntohs(addr.sin_port);
  thread_ = std::thread([this] { serve(); });
}

GiftServer::~GiftServer() {
  // The thread is joined before the socket is closed, because it still polls that descriptor.
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (fd_ >= 0) ::close(fd_);
}

std::string GiftServer::baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::vector<std::string> GiftServer::paths() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return paths_;
}

std::vector<std::string> GiftServer::bodies() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return bodies_;
}

namespace {

// The Content-Length of a request head, 0 without one.
size_t contentLength(const std::string& head) {
  std::string lower;
  for (char c : head) lower.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
  const size_t at = lower.find("\r\ncontent-length:");
  if (at == std::string::npos) return 0;
  // 17 is the length of the searched text with its line break; strtoul skips the space before the
  // number.
  return static_cast<size_t>(std::strtoul(lower.c_str() + at + 17, nullptr, 10));
}

}  // namespace

void GiftServer::serve() {
  while (!stop_) {
    pollfd p{fd_, POLLIN, 0};
    // The 50 ms limit lets the loop notice stop_ when nobody connects.
    if (::poll(&p, 1, 50) <= 0) continue;
    const int client = ::accept(fd_, nullptr, nullptr);
    if (client < 0) continue;
    answer(client);
    ::close(client);
  }
}

void GiftServer::answer(int client) {
  std::string request;
  char buffer[2048];
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
    pollfd p{client, POLLIN, 0};
    if (::poll(&p, 1, 2000) <= 0) return;
    const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
    if (n <= 0) return;
    request.append(buffer, static_cast<size_t>(n));
  }
  // "GET <path> HTTP/1.1"
  const size_t start = request.find(' ');
  const size_t end = start == std::string::npos ? start : request.find(' ', start + 1);
  if (end == std::string::npos) return;
  // In "GET /a?b=1 HTTP/1.1" the spaces are at 3 and 10, so six characters from 4 give "/a?b=1".
  const std::string path = request.substr(start + 1, end - start - 1);
  const size_t headEnd = request.find("\r\n\r\n") + 4;
  const size_t length = std::min<size_t>(contentLength(request.substr(0, headEnd)), 1u << 20);
  while (request.size() < headEnd + length) {
    pollfd p{client, POLLIN, 0};
    if (::poll(&p, 1, 2000) <= 0) return;
    const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
    if (n <= 0) return;
    request.append(buffer, static_cast<size_t>(n));
  }
  {
    // Recorded before the reply goes out, so a client that has its answer finds its request
    // listed.
    std::lock_guard<std::mutex> lock(mutex_);
    paths_.push_back(path);
    bodies_.push_back(request.substr(headEnd, length));
  }
  const Reply reply = handler_(path);
  const std::string text = "HTTP/1.1 " + std::to_string(reply.status) +
                           (reply.status == 200 ? " OK" : " Error") +
                           "\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
                           std::to_string(reply.body.size()) + "\r\n\r\n" + reply.body;
  size_t sent = 0;
  while (sent < text.size()) {
    // send() may take part of the text, hence the loop; MSG_NOSIGNAL turns a closed connection
    // into an error instead of a signal that ends the process.
    const ssize_t n = ::send(client, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<size_t>(n);
  }
}
