/*
 * Runs a program with posix_spawn and follows it through `pid_` and `status_`. `status_` stays
 * kNotExited until waitpid() delivers a raw status, which reap() turns into one number. Only
 * running() and the destructor collect that status; signal(), waitExit() and stop() all go through
 * running(). A new start() is therefore refused until one of them has noticed the last child's
 * end.
 */
#include "desktop/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

Environment currentEnvironment() {
  Environment env;
  for (char** entry = environ; entry && *entry; ++entry) {
    std::string pair = *entry;
    // Split at the first '=' only: "A=b=c" gives key "A" and value "b=c".
    size_t eq = pair.find('=');
    if (eq != std::string::npos) env[pair.substr(0, eq)] = pair.substr(eq + 1);
  }
  return env;
}

bool waitFor(double seconds, const std::function<bool()>& ready) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  while (true) {
    // Asked before the clock is looked at, so even a wait of 0 seconds checks once.
    if (ready()) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

ChildProcess::~ChildProcess() {
  // Once reaped, the pid may belong to another process, so it must not be signalled again.
  if (pid_ > 0 && status_ == kNotExited) {
    ::kill(pid_, SIGKILL);
    int raw = 0;
    if (::waitpid(pid_, &raw, 0) == pid_) reap(raw);
  }
}

bool ChildProcess::start(const std::vector<std::string>& argv, const Environment& env,
                         const std::string& outputFile, int extraFd) {
  if (argv.empty() || (pid_ > 0 && status_ == kNotExited)) return false;
  output_ = outputFile;
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::vector<std::string> pairs;
  for (const auto& [key, value] : env) pairs.push_back(key + "=" + value);
  std::vector<char*> envp;
  // Pointers are taken only after `pairs` is complete: a later push_back could move the strings
  // and leave them dangling.
  for (std::string& p : pairs) envp.push_back(p.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // The actions run in the order added: stdout must already be the file when stderr is copied from
  // it. The folder changes last, so a relative `outputFile` is still resolved against this
  // process's folder.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  if (extraFd >= 0) posix_spawn_file_actions_adddup2(&actions, extraFd, 3);
  if (!workDir_.empty()) posix_spawn_file_actions_addchdir_np(&actions, workDir_.c_str());
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  pid_ = pid;
  status_ = kNotExited;
  return true;
}

void ChildProcess::reap(int rawStatus) {
  // An exit code is kept as it is; a death by SIGKILL (9) becomes 128 + 9 = 137.
  if (WIFEXITED(rawStatus)) status_ = WEXITSTATUS(rawStatus);
  else if (WIFSIGNALED(rawStatus)) status_ = 128 + WTERMSIG(rawStatus);
}

bool ChildProcess::running() {
  if (pid_ <= 0 || status_ != kNotExited) return false;
  int raw = 0;
  if (::waitpid(pid_, &raw, WNOHANG) == pid_) {
    reap(raw);
    return false;
  }
  return true;
}

void ChildProcess::signal(int sig) {
  // running() first collects a child that has ended, so no signal goes to a released pid.
  if (running()) ::kill(pid_, sig);
}

int ChildProcess::waitExit(double seconds) {
  waitFor(seconds, [this] { return !running(); });
  return status_;
}

void ChildProcess::stop() {
  signal(SIGTERM);
  if (waitExit(3.0) == kNotExited) {
    signal(SIGKILL);
    waitExit(3.0);
  }
}

std::string ChildProcess::output() const {
  std::ifstream in(output_);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

int runToEnd(const std::vector<std::string>& argv, const Environment& env, const std::string& outputFile,
             double seconds, const std::string& workDir) {
  ChildProcess child;
  child.setWorkingDir(workDir);
  if (!child.start(argv, env, outputFile)) return ChildProcess::kNotExited;
  // Read before stop(), which would replace it with the status of the forced end; the caller still
  // gets kNotExited for a timeout.
  const int status = child.waitExit(seconds);
  if (status == ChildProcess::kNotExited) child.stop();
  return status;
}

std::string findProgram(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path && *path ? path : "/usr/local/bin:/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    // Empty PATH entries are passed over, not taken as the current folder.
    if (dir.empty()) continue;
    const std::string candidate = dir + "/" + program;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}
