// The kestrune-server program itself: its one line, SIGTERM, its errors.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <httplib.h>

#include <chrono>
#include <filesystem>

#include "ServerTestSupport.h"

namespace kserver::testing {
namespace {

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/kestrune-server-program-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  std::string folder_;
};

TEST_F(ProgramTest, ServesUntilSigtermAndKeepsScoresAcrossRuns) {
  // The system resolves "new/.." only if "new" exists, which is why the folder is made before the
  // server starts.
  std::string db = folder_ + "/new/../scores.db";
  std::filesystem::create_directories(folder_ + "/new");
  // Both runs use the same database path. The first posts a score and the second, a new process,
  // must list it.
  for (int run = 0; run < 2; ++run) {
    Program server;
    // Port 0 lets the system pick a free port, so tests do not collide; port() then gives the one
    // chosen.
    ASSERT_TRUE(server.start({"--port", "0", "--db", db}));
    int port = server.port();
    ASSERT_GT(port, 0) << server.errors();
    if (run == 0) {
      EXPECT_EQ(httpGet(port, "/mobile/AddGameHighScores?gameCode=KESTRUNE&deviceId=d&os=4"
                              "&name=Ann&level=2&score=77")
                    .body,
                "1");
      EXPECT_EQ(httpGet(port, "/game/KESTRUNE/android/").status, 200);  // the shipped document
    } else {
      EXPECT_EQ(httpGet(port, "/mobile/GameHighScoresByCode?gameCode=KESTRUNE").body,
                R"([{"Name":"Ann","Level":2,"HighScore":77}])");
    }
    kill(server.pid(), SIGTERM);
    EXPECT_EQ(server.wait(), 0);
  }
}

TEST_F(ProgramTest, SigtermEndsItWhileAClientKeepsItsConnection) {
  Program server;
  ASSERT_TRUE(server.start({"--port", "0", "--db", folder_ + "/s.db"}));
  int port = server.port();
  ASSERT_GT(port, 0) << server.errors();
  httplib::Client client("127.0.0.1", port);
  // After its reply the connection stays open and idle, so a server that waited for its clients to
  // leave would hang at wait().
  client.set_keep_alive(true);
  auto reply = client.Get("/mobile/GameHighScoresByCode?gameCode=KESTRUNE");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->body, "[]");
  kill(server.pid(), SIGTERM);
  EXPECT_EQ(server.wait(), 0);
}

// Raises this process's descriptor limit (and so the server's, which
// inherits it) to `wanted`; false when the system allows fewer.
bool raiseDescriptors(rlim_t wanted) {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return false;
  if (limit.rlim_cur >= wanted) return true;
  // Raising the hard limit needs privilege, so this may make the setrlimit call below fail.
  if (limit.rlim_max < wanted) limit.rlim_max = wanted;  // allowed as root
  limit.rlim_cur = wanted;
  if (setrlimit(RLIMIT_NOFILE, &limit) == 0) return true;
  // The hard limit in `limit` may have been overwritten above, so the real one is read again. The
  // soft limit is then raised as far as that permits, and the result is true only if this reaches
  // `wanted`.
  getrlimit(RLIMIT_NOFILE, &limit);
  limit.rlim_cur = limit.rlim_max;
  return setrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur >= wanted;
}

// Returns a connected socket, which the caller must close, or -1 with nothing left open.
// SOCK_CLOEXEC keeps programs started later from inheriting it and holding the connection open.
int connectTo(int port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// The gauge on /metrics, or -1.
long openConnections(int port) {
  std::string body = httpGet(port, "/metrics").body;
  // The newline ties the match to the start of a line, so a "# TYPE kestrune_open_connections
  // gauge" line is passed over, and the trailing space rules out longer names. The number starts
  // right after the match.
  const std::string name = "\nkestrune_open_connections ";
  size_t at = body.find(name);
  return at == std::string::npos ? -1 : std::atol(body.c_str() + at + name.size());
}

// Half the crowd never sends a byte, half stops in the middle of its
// headers; a fresh client is still answered at once, and a stop closes
// every connection within a second.
TEST_F(ProgramTest, TenThousandIdleConnectionsLeaveFreshClientsServed) {
  constexpr int kIdle = 10000;
  // This process needs one descriptor per connection and the server needs another in its own
  // table, so both need the limit; 2000 is room for everything else.
  ASSERT_TRUE(raiseDescriptors(kIdle + 2000)) << "cannot open enough descriptors";
  Program server;
  // The idle limit is set well beyond the length of the test, so that the server does not drop the
  // crowd by itself before it is counted.
  ASSERT_TRUE(server.start({"--port", "0", "--db", folder_ + "/s.db", "--idle-seconds", "120"}));
  int port = server.port();
  ASSERT_GT(port, 0) << server.errors();

  std::vector<int> crowd;
  crowd.reserve(kIdle);
  // The text breaks off inside a header name and has no blank line, so the request is never
  // complete.
  const std::string partial = "GET /mobile/GameHighScoresByCode?gameCode=KESTRUNE HTTP/1.1\r\nHo";
  for (int i = 0; i < kIdle; ++i) {
    int fd = connectTo(port);
    ASSERT_GE(fd, 0) << "connection " << i;
    if (i % 2 == 1) send(fd, partial.data(), partial.size(), MSG_NOSIGNAL);
    crowd.push_back(fd);
  }
  long held = 0;
  // connect can succeed before the server has accepted the connection, so the gauge is polled
  // until it catches up, at most 2000 times. Polling uses a connection too, so the gauge may
  // exceed kIdle and is compared with GE.
  for (int tries = 0; tries < 2000 && held < kIdle; ++tries) held = openConnections(port);
  EXPECT_GE(held, kIdle);

  auto start = std::chrono::steady_clock::now();
  HttpReply fresh = httpGet(port, "/mobile/GameHighScoresByCode?gameCode=KESTRUNE");
  auto served = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(fresh.status, 200);
  EXPECT_EQ(fresh.body, "[]");
  EXPECT_LT(served, std::chrono::seconds(1));

  start = std::chrono::steady_clock::now();
  kill(server.pid(), SIGTERM);
  EXPECT_EQ(server.wait(), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  int closed = 0;
  for (int fd : crowd) {
    char byte;
    // recv gives 0 only when the server has closed in an orderly way. MSG_DONTWAIT makes a
    // connection that is still open return -1 at once instead of blocking, and it is then not
    // counted.
    closed += recv(fd, &byte, 1, MSG_DONTWAIT) == 0;
    close(fd);
  }
  EXPECT_EQ(closed, kIdle);
}

TEST_F(ProgramTest, RefusesToStartWithAClearLine) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int code;
  };
  std::string db = folder_ + "/s.db";
  // This server runs inside the test process and holds its port for the whole test, which makes
  // "port taken" certain to fail.
  ServerHarness occupant;
  std::string error;
  ASSERT_TRUE(occupant.start(openSqliteStore(folder_ + "/other.db", error), error)) << error;
  // The exit code tells the two kinds of failure apart: 2 for a command line that is wrong in
  // itself, 1 for good options naming something that cannot be used, such as a taken port or a
  // missing file.
  std::vector<Case> cases = {
      {"port taken", {"--port", std::to_string(occupant.port()), "--db", db}, 1},
      {"no store", {"--port", "0"}, 2},
      {"both stores", {"--db", db, "--pg", "dbname=x"}, 2},
      {"bad port", {"--port", "http", "--db", db}, 2},
      {"unknown option", {"--db", db, "--verbose", "1"}, 2},
      {"missing gifts", {"--port", "0", "--db", db, "--gifts", folder_ + "/none.txt"}, 1},
      {"folder as database", {"--port", "0", "--db", folder_}, 1},
      {"no event threads", {"--port", "0", "--db", db, "--threads", "0"}, 2},
      {"negative cap", {"--port", "0", "--db", db, "--gift-cap", "-1"}, 2},
      {"static folder missing", {"--port", "0", "--db", db, "--static", folder_ + "/none"}, 1},
  };
  for (Case& c : cases) {
    Program server;
    ASSERT_TRUE(server.start(c.args));
    EXPECT_EQ(server.wait(), c.code) << c.what;
    std::string errors = server.errors();
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // the output begins with the program's name.
    EXPECT_EQ(errors.rfind("kestrune-server: ", 0), 0u) << c.what << ": " << errors;
  }
}

TEST_F(ProgramTest, NeverPrintsTheConnectionPassword) {
  Program server;
  // libpq takes a host that starts with "/" as a folder holding a Unix socket. This folder has
  // none, so the connection fails without any network or real server.
  ASSERT_TRUE(server.start({"--port", "0", "--pg",
                            "host=" + folder_ + " user=nobody password=s3cret-pw dbname=none"}));
  EXPECT_EQ(server.wait(), 1);
  std::string errors = server.errors();
  // Finding "PostgreSQL" shows the run got as far as the connection; otherwise the missing
  // password below would prove nothing.
  EXPECT_NE(errors.find("PostgreSQL"), std::string::npos) << errors;
  EXPECT_EQ(errors.find("s3cret-pw"), std::string::npos) << errors;
}

}  // namespace
}  // namespace kserver::testing
