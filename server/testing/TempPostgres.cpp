/*
 * Runs a throwaway database cluster by calling PostgreSQL's command line tools as child processes.
 * Starting picks the installed binaries, makes the folder, chooses an unprivileged user when root,
 * then runs initdb and pg_ctl; the folder path set there is what every later command and
 * connection string is built from. Each tool's output goes to a log in that folder, whose tail
 * becomes the error text. Stopping also cleans up after a start that failed halfway, since it goes
 * by the folder and not by the running flag.
 */
#include "TempPostgres.h"

#include <fcntl.h>
#include <glob.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kserver {
namespace {

constexpr size_t kLogTailBytes = 2000;

// The newest installed major version, e.g. /usr/lib/postgresql/15/bin.
std::string findBinDir() {
  glob_t found{};
  std::string best;
  int bestVersion = -1;
  if (glob("/usr/lib/postgresql/*/bin/initdb", 0, nullptr, &found) == 0) {
    for (size_t i = 0; i < found.gl_pathc; ++i) {
      std::string path = found.gl_pathv[i];
      std::string dir = path.substr(0, path.size() - std::string("/initdb").size());
      std::string version = dir.substr(std::string("/usr/lib/postgresql/").size());
      int number = std::atoi(version.c_str());
      // Versions are compared as numbers: as text "9.6" would beat "15", while here 9 loses to 15.
      // A version whose initdb can't be executed is passed over.
      if (number > bestVersion && access(path.c_str(), X_OK) == 0) {
        bestVersion = number;
        best = dir;
      }
    }
  }
  globfree(&found);
  return best;
}

}  // namespace

bool TempPostgres::run(const std::vector<std::string>& args, std::string& error) {
  std::vector<std::string> argv;
  if (!runAs_.empty()) argv = {"/usr/sbin/runuser", "-u", runAs_, "--"};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> cargv;
  // These pointers reach into the strings of argv, so argv must not change from here until execv.
  // The null added after them ends the list, as execv requires.
  for (std::string& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);
  std::string log = dir_ + "/setup.log";

  pid_t pid = fork();
  if (pid < 0) {
    error = "fork failed";
    return false;
  }
  if (pid == 0) {
    int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd >= 0) {
      dup2(fd, STDOUT_FILENO);
      dup2(fd, STDERR_FILENO);
    }
    int null = open("/dev/null", O_RDONLY);
    if (null >= 0) dup2(null, STDIN_FILENO);
    // The unprivileged user may not see the caller's working folder.
    if (chdir(dir_.c_str()) != 0) _exit(126);
    execv(cargv[0], cargv.data());
    // Reached only when execv fails. _exit skips the exit handlers and buffered output that the
    // child copied from the test process.
    _exit(127);
  }
  int status = 0;
  // A signal can interrupt the wait, so it is repeated until the child's status is in.
  while (waitpid(pid, &status, 0) < 0) {
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
  // Names the tool, not its wrapper: with runuser in front, entries 0 to 3 are the prefix and the
  // tool is entry 4.
  error = argv[runAs_.empty() ? 0 : 4] + " failed:\n" + logTail();
  return false;
}

std::string TempPostgres::logTail() const {
  std::string all;
  // The server's log comes second, so when both exceed the limit together it is the setup output
  // that is cut first.
  for (const char* name : {"/setup.log", "/server.log"}) {
    std::ifstream in(dir_ + name);
    std::ostringstream text;
    text << in.rdbuf();
    all += text.str();
  }
  return all.size() > kLogTailBytes ? all.substr(all.size() - kLogTailBytes) : all;
}

bool TempPostgres::start(std::string& error) {
  binDir_ = findBinDir();
  if (binDir_.empty()) {
    error = "no PostgreSQL server under /usr/lib/postgresql (Debian's postgresql package); "
            "scripts/install-deps.sh installs it";
    return false;
  }
  char pattern[] = "/tmp/kestrune-pg-XXXXXX";
  if (!mkdtemp(pattern)) {
    error = "cannot make a temporary folder";
    return false;
  }
  dir_ = pattern;
  if (geteuid() == 0) {
    for (const char* user : {"postgres", "nobody"}) {
      if (passwd* pw = getpwnam(user)) {
        // mkdtemp makes the folder private to its owner, so it is handed to the user who will run
        // the tools; otherwise they could not write in it.
        if (chown(dir_.c_str(), pw->pw_uid, pw->pw_gid) == 0) {
          runAs_ = user;
          break;
        }
      }
    }
    if (runAs_.empty()) {
      error = "running as root and no unprivileged user (postgres, nobody) to run PostgreSQL";
      return false;
    }
  }
  std::string data = dir_ + "/data";
  if (!run({binDir_ + "/initdb", "-D", data, "-U", "kestrune", "-A", "trust", "-E", "UTF8",
            "--locale=C", "--no-sync"},
           error)) {
    return false;
  }
  // No TCP at all: the socket lives in our folder, so parallel runs never meet.
  std::string serverOptions = "-k " + dir_ + " -c listen_addresses='' -F -c max_connections=200";
  // With -w, pg_ctl returns once the server is ready or 60 seconds have passed, so success here
  // means clients can connect.
  if (!run({binDir_ + "/pg_ctl", "-D", data, "-l", dir_ + "/server.log", "-w", "-t", "60", "-o",
            serverOptions, "start"},
           error)) {
    return false;
  }
  running_ = true;
  return true;
}

void TempPostgres::stop() {
  // An empty path means never started or already stopped, so a second call, such as the
  // destructor's, does nothing.
  if (dir_.empty()) return;
  if (running_) {
    std::string ignored;
    // Immediate mode skips the orderly shutdown, which is fine because the data is deleted next.
    run({binDir_ + "/pg_ctl", "-D", dir_ + "/data", "-m", "immediate", "-w", "stop"}, ignored);
    running_ = false;
  }
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
  dir_.clear();
}

bool TempPostgres::restart(std::string& error) {
  // pg_ctl keeps the first start's server options.
  return running_ && run({binDir_ + "/pg_ctl", "-D", dir_ + "/data", "-l", dir_ + "/server.log",
                          "-m", "fast", "-w", "-t", "60", "restart"},
                         error);
}

std::string TempPostgres::conninfo(const std::string& dbname) const {
  // libpq takes a host that begins with a slash as the folder of a unix socket.
  return "host=" + dir_ + " user=kestrune dbname=" + dbname;
}

bool TempPostgres::createDatabase(const std::string& dbname, std::string& error) {
  return run({binDir_ + "/createdb", "-h", dir_, "-U", "kestrune", dbname}, error);
}

}  // namespace kserver
