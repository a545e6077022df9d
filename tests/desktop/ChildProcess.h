#pragma once
// A program started with posix_spawn, its output kept in one file. Waits are
// bounded; a child still alive when its owner goes is killed and reaped.
#include <sys/types.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

using Environment = std::map<std::string, std::string>;

// This process's environment, to adjust before handing it on.
Environment currentEnvironment();

// Polls `ready` every few milliseconds until it holds or `seconds` pass.
bool waitFor(double seconds, const std::function<bool()>& ready);

class ChildProcess {
 public:
  static constexpr int kNotExited = -1000;

  ChildProcess() = default;
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // argv[0] is looked up in PATH. stdout and stderr go to `outputFile`.
  // `extraFd`, when >= 0, is handed on as the child's descriptor 3.
  bool start(const std::vector<std::string>& argv, const Environment& env,
             const std::string& outputFile, int extraFd = -1);

  // The folder the next start() runs in; "" keeps this process's.
  void setWorkingDir(const std::string& dir) { workDir_ = dir; }

  bool running();
  void signal(int sig);
  // The exit status, 128 + N for a death by signal N, or kNotExited.
  int waitExit(double seconds);
  // Polite first (SIGTERM), then SIGKILL.
  void stop();

  const std::string& outputFile() const { return output_; }
  std::string output() const;

 private:
  void reap(int rawStatus);

  pid_t pid_ = -1;
  int status_ = kNotExited;
  std::string output_;
  std::string workDir_;
};

// Runs a short-lived program to its end; its exit status, or kNotExited
// when it did not finish in time (it is killed then).
int runToEnd(const std::vector<std::string>& argv, const Environment& env, const std::string& outputFile,
             double seconds, const std::string& workDir = "");

// The full path of `program` in PATH, or "".
std::string findProgram(const std::string& program);
