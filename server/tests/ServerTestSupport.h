#pragma once
// Shared pieces of the server tests: a fresh store on either backend, a
// running server over it, and a plain HTTP GET.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "ServerHarness.h"
#include "TempPostgres.h"

namespace kserver::testing {

enum class Backend { kSqlite, kPostgres };

constexpr int kStartTimeoutMs = 20000;

// A program started by a test with its stdout and stderr piped back; killed
// when the test leaves it running.
class Program {
 public:
  ~Program() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
    if (err_ >= 0) close(err_);
  }

  bool start(std::vector<std::string> args) {
    args.insert(args.begin(), KESTRUNE_SERVER_BINARY);
    return run(std::move(args));
  }

  // Any program, `args[0]` its path.
  bool run(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) return false;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], STDOUT_FILENO);
      dup2(err[1], STDERR_FILENO);
      close(out[0]);
      close(err[0]);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(out[1]);
    close(err[1]);
    out_ = out[0];
    err_ = err[0];
    return pid_ > 0;
  }

  // The first line on stdout, or "" when none came in time.
  std::string firstLine() {
    std::string line;
    char c;
    while (line.find('\n') == std::string::npos) {
      pollfd p{out_, POLLIN, 0};
      if (poll(&p, 1, kStartTimeoutMs) <= 0 || read(out_, &c, 1) != 1) return "";
      line.push_back(c);
    }
    return line;
  }

  int port() {
    std::string line = firstLine();
    auto at = line.find("http://127.0.0.1:");
    return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + 17);
  }

  // Exit code, or -1 when it did not exit normally.
  int wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string errors() {
    std::string text;
    char buffer[512];
    ssize_t n;
    while ((n = read(err_, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
    return text;
  }

  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  int err_ = -1;
};


std::string backendName(const ::testing::TestParamInfo<Backend>& info);

// Where one test's data lives; the same location can be opened again.
struct StoreLocation {
  Backend backend = Backend::kSqlite;
  std::string sqlitePath;
  std::string conninfo;
};

struct HttpReply {
  int status = -1;  // -1: no reply at all
  std::string body;
};

// `target` is sent as written (already url-encoded).
HttpReply httpGet(int port, const std::string& target);

// A name or code url-encoded the way the game's client does it.
std::string urlEncode(const std::string& text);

struct ScoreRow {
  std::string name;
  int level = 0;
  int score = 0;
  bool operator==(const ScoreRow&) const = default;
};
// The rows of a high-score reply; false when the body is not the array of
// objects the game reads.
bool parseTable(const std::string& body, std::vector<ScoreRow>& rows);

// Each test gets its own SQLite file or PostgreSQL database.
class BackendTest : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::unique_ptr<ScoreStore> openStore(const StoreLocation& location);
  // Starts `server_` over the test's location (again after a restart).
  void startServer();
  HttpReply get(const std::string& target) { return httpGet(server_.port(), target); }
  std::string post(const std::string& device, const std::string& encodedName, int level,
                   int score);

  // The program's PostgreSQL server (Postgres tests only).
  TempPostgres* postgres();

  StoreLocation location_;
  ServerHarness server_;
  std::string folder_;
};

}  // namespace kserver::testing
