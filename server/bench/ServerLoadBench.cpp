// Load on the game server over loopback: requests per second and latency
// percentiles of a mix of table reads and score posts (one post in four),
// with 1, 8 and 64 clients on keep-alive connections, SQLite and
// PostgreSQL side by side. Each cell stops at a request count or a time
// limit, whichever comes first. The throw-away PostgreSQL runs without
// fsync, and SQLite in WAL mode syncs only at checkpoints: both measure the
// server, not the disk.
//
//   bench_server_load [--requests N] [--seconds S]
#include <httplib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "ServerHarness.h"
#include "TempPostgres.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace kserver;

constexpr int kClientCounts[] = {1, 8, 64};
constexpr int kPostEvery = 4;
constexpr int kPgConnections = 16;

struct Cell {
  int clients = 0;
  int requests = 0;
  int errors = 0;
  double seconds = 0;
  double p50Ms = 0;
  double p99Ms = 0;
};

double percentile(std::vector<double>& values, double fraction) {
  if (values.empty()) return 0;
  size_t index = std::min(values.size() - 1, static_cast<size_t>(fraction * values.size()));
  std::nth_element(values.begin(), values.begin() + static_cast<long>(index), values.end());
  return values[index];
}

Cell runCell(int port, int clients, int maxRequests, double maxSeconds) {
  std::atomic<int> issued{0};
  std::atomic<int> errors{0};
  std::vector<std::vector<double>> latencies(static_cast<size_t>(clients));
  std::latch connected(clients + 1);
  std::latch go(1);
  Clock::time_point deadline;
  std::vector<std::thread> threads;
  for (int c = 0; c < clients; ++c) {
    threads.emplace_back([&, c] {
      httplib::Client client("127.0.0.1", port);
      client.set_keep_alive(true);
      client.set_tcp_nodelay(true);  // as the game's curl client does
      client.set_read_timeout(10);
      // Connect before the clock starts: the cell measures requests.
      client.Get("/mobile/GameConfig?gameCode=KESTRUNE&os=android");
      connected.count_down();
      go.wait();
      std::string device = "bench-" + std::to_string(c);
      auto& mine = latencies[static_cast<size_t>(c)];
      while (Clock::now() < deadline) {
        int n = issued.fetch_add(1);
        if (n >= maxRequests) break;
        std::string target =
            n % kPostEvery == 0
                ? "/mobile/AddGameHighScores?gameCode=KESTRUNE&deviceId=" + device +
                      "&os=4&name=Bench%20" + std::to_string(c) + "&level=" +
                      std::to_string(1 + n % 28) + "&score=" + std::to_string(n)
                : "/mobile/GameHighScoresByCode?gameCode=KESTRUNE";
        auto start = Clock::now();
        auto result = client.Get(target);
        auto end = Clock::now();
        if (!result || result->status != 200) ++errors;
        mine.push_back(std::chrono::duration<double, std::milli>(end - start).count());
      }
    });
  }
  connected.arrive_and_wait();
  auto start = Clock::now();
  deadline = start + std::chrono::duration_cast<Clock::duration>(
                         std::chrono::duration<double>(maxSeconds));
  go.count_down();
  for (std::thread& t : threads) t.join();
  double seconds = std::chrono::duration<double>(Clock::now() - start).count();

  std::vector<double> all;
  for (auto& v : latencies) all.insert(all.end(), v.begin(), v.end());
  Cell cell;
  cell.clients = clients;
  cell.requests = static_cast<int>(all.size());
  cell.errors = errors.load();
  cell.seconds = seconds;
  cell.p50Ms = percentile(all, 0.50);
  cell.p99Ms = percentile(all, 0.99);
  return cell;
}

bool runStore(const char* label, std::unique_ptr<ScoreStore> store, int maxRequests,
              double maxSeconds, std::vector<std::pair<std::string, Cell>>& results) {
  ServerHarness server;
  std::string error;
  if (!server.start(std::move(store), error, 128)) {
    std::fprintf(stderr, "%s: %s\n", label, error.c_str());
    return false;
  }
  for (int clients : kClientCounts) {
    results.emplace_back(label, runCell(server.port(), clients, maxRequests, maxSeconds));
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int maxRequests = 20000;
  double maxSeconds = 3.0;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string opt = argv[i];
    if (opt == "--requests") maxRequests = std::max(1, std::atoi(argv[i + 1]));
    if (opt == "--seconds") maxSeconds = std::clamp(std::atof(argv[i + 1]), 0.1, 60.0);
  }

  std::vector<std::pair<std::string, Cell>> results;
  char pattern[] = "/tmp/kestrune-server-bench-XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  std::string folder = pattern;
  std::string error;
  bool ok = runStore("sqlite", openSqliteStore(folder + "/bench.db", error), maxRequests,
                     maxSeconds, results);
  TempPostgres pg;
  if (pg.start(error)) {
    ok = runStore("postgresql", openPostgresStore(pg.conninfo(), kPgConnections, error),
                  maxRequests, maxSeconds, results) &&
         ok;
  } else {
    std::fprintf(stderr, "postgresql: %s\n", error.c_str());
    ok = false;
  }
  pg.stop();
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);

  std::printf("mixed load: 1 post in %d requests, at most %d requests or %.1f s per cell\n",
              kPostEvery, maxRequests, maxSeconds);
  std::printf("%-8s %-11s %9s %10s %8s %8s %7s\n", "clients", "store", "requests", "req/s",
              "p50 ms", "p99 ms", "errors");
  for (int clients : kClientCounts) {
    for (auto& [label, cell] : results) {
      if (cell.clients != clients) continue;
      std::printf("%-8d %-11s %9d %10.0f %8.2f %8.2f %7d\n", clients, label.c_str(),
                  cell.requests, cell.requests / cell.seconds, cell.p50Ms, cell.p99Ms,
                  cell.errors);
    }
  }
  return ok ? 0 : 1;
}
