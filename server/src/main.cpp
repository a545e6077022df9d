// kestrune-server: the reference game server. Serves in the foreground,
// prints one line once it listens, and stops cleanly on SIGTERM or SIGINT.
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <thread>

#include "ConfigDocuments.h"
#include "GameHttpServer.h"
#include "GameRequests.h"
#include "GiftTable.h"
#include "ScoreStore.h"
#include "ServerOptions.h"

#ifndef KESTRUNE_SERVER_DATA
#define KESTRUNE_SERVER_DATA "server/data"
#endif

namespace {

constexpr int kExitBadUsage = 2;
constexpr int kExitCannotStart = 1;

// Every idle connection holds a descriptor: take all the system allows,
// and keep the connection limit under it (room for the store and files).
constexpr int kSpareDescriptors = 64;

int raiseDescriptorLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 1024;
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_NOFILE, &limit);
  getrlimit(RLIMIT_NOFILE, &limit);
  return limit.rlim_cur > 1000000 ? 1000000 : static_cast<int>(limit.rlim_cur);
}

int fail(const std::string& message, int code) {
  std::fprintf(stderr, "kestrune-server: %s\n", message.c_str());
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kserver;
  ServerOptions options;
  std::string error;
  if (!options.parse(std::vector<std::string>(argv + 1, argv + argc), KESTRUNE_SERVER_DATA,
                     error)) {
    std::fprintf(stderr, "kestrune-server: %s\n%s", error.c_str(), ServerOptions::usage());
    return kExitBadUsage;
  }
  if (options.help) {
    std::fputs(ServerOptions::usage(), stdout);
    return 0;
  }

  // Stop signals are taken by one thread with sigwait, so every other thread
  // (the library's event threads included) inherits the blocked mask.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  std::signal(SIGPIPE, SIG_IGN);

  GiftTable gifts;
  ConfigDocuments documents;
  if (!gifts.loadFile(options.giftsPath, error) ||
      !documents.loadFiles(options.gameConfigPath, options.adsConfigPath, error)) {
    return fail(error, kExitCannotStart);
  }
  std::unique_ptr<ScoreStore> store =
      options.usePostgres ? openPostgresStore(options.conninfo, options.pgConnections, error)
                          : openSqliteStore(options.dbPath, error);
  if (!store) return fail(error, kExitCannotStart);

  RouteSettings routes;
  routes.trustedProxy = options.trustedProxy;
  if (!options.staticDir.empty() && !routes.staticFiles.open(options.staticDir, error)) {
    return fail(error, kExitCannotStart);
  }
  int descriptors = raiseDescriptorLimit();
  HttpLimits limits = options.limits;
  if (limits.maxConnections > descriptors - kSpareDescriptors) {
    limits.maxConnections = descriptors > 2 * kSpareDescriptors ? descriptors - kSpareDescriptors
                                                                 : descriptors / 2;
  }

  GameRequests requests(*store, gifts, documents, options.trust);
  GameHttpServer http(requests, limits, std::move(routes));
  int port = http.bind(options.host, options.port);
  if (port < 0) {
    return fail("cannot listen on " + options.host + ":" + std::to_string(options.port),
                kExitCannotStart);
  }

  std::thread stopper([&http, stopSignals] {
    int signal = 0;
    sigwait(&stopSignals, &signal);
    http.stop();
  });
  // The connection string may hold a password: it is never printed.
  std::string shownHost =
      options.host.find(':') != std::string::npos ? "[" + options.host + "]" : options.host;
  std::printf("kestrune-server listening on http://%s:%d (%s)\n", shownHost.c_str(), port,
              options.usePostgres ? "postgresql" : ("sqlite " + options.dbPath).c_str());
  std::fflush(stdout);
  bool served = http.run();
  if (!served) kill(getpid(), SIGTERM);  // release the stopper thread
  stopper.join();
  return served ? 0 : fail("stopped serving unexpectedly", kExitCannotStart);
}
