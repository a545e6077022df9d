// Whatever arrives on the socket, the server keeps serving and the table
// keeps its rows.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "ServerTestSupport.h"

namespace kserver::testing {
namespace {

// Sends `bytes` as they are and reads until the server closes or 2 s pass.
std::string sendRaw(int port, const std::string& bytes) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return "";
  timeval timeout{2, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string reply;
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    shutdown(fd, SHUT_WR);
    char buffer[4096];
    ssize_t n;
    while ((n = recv(fd, buffer, sizeof buffer, 0)) > 0) reply.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  return reply;
}

class RawRequests : public BackendTest {};

TEST_P(RawRequests, MalformedRequestsHarmNothing) {
  ASSERT_EQ(post("d1", "Ann", 3, 120), "1");
  const std::string add = "/mobile/AddGameHighScores?gameCode=KESTRUNE&deviceId=d&os=4";
  // Odd escapes are decoded leniently; the score is refused either way, so
  // nothing of these may reach the table.
  const std::string cases[] = {
      "",
      "GARBAGE\r\n\r\n",
      "GET\r\n\r\n",
      "GET " + add + "&name=%&level=1&score=x HTTP/1.1\r\nHost: x\r\n\r\n",
      "GET " + add + "&name=%G1%%&level=1&score=x HTTP/1.1\r\nHost: x\r\n\r\n",
      "GET " + add + "&name=%u12&level=1&score=x HTTP/1.1\r\nHost: x\r\n\r\n",
      "GET " + add + "&name=a\xff\xfe&level=1&score=x HTTP/1.1\r\nHost: x\r\n\r\n",
      "GET " + add + "&&&==&name&level&score HTTP/1.1\r\nHost: x\r\n\r\n",
      std::string("GET /mobile/GetGift?gameCode=KESTRUNE\0&x HTTP/1.1\r\n\r\n", 48),
      "GET /" + std::string(20000, 'a') + " HTTP/1.1\r\nHost: x\r\n\r\n",
      "GET / HTTP/1.1\r\nX-Long: " + std::string(20000, 'b') + "\r\n\r\n",
      "POST /mobile/AddGameHighScores HTTP/1.1\r\nContent-Length: 99999999\r\n\r\nname=x",
      "GET /mobile/GameHighScoresByCode?gameCode=KESTRUNE HTTP/9.9\r\n\r\n",
  };
  for (const std::string& bytes : cases) sendRaw(server_.port(), bytes);

  EXPECT_EQ(server_.store().scoreCount(), 1);
  std::vector<ScoreRow> rows;
  ASSERT_TRUE(parseTable(get("/mobile/GameHighScoresByCode?gameCode=KESTRUNE").body, rows));
  EXPECT_EQ(rows, (std::vector<ScoreRow>{{"Ann", 3, 120}}));
}

INSTANTIATE_TEST_SUITE_P(Stores, RawRequests, ::testing::Values(Backend::kSqlite), backendName);

}  // namespace
}  // namespace kserver::testing
