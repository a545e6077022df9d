#pragma once
// The load side of the server benchmarks: keep-alive clients on threads,
// each cell bounded by a request count and a time limit, and a crowd of
// idle and half-open connections held open meanwhile.
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <latch>
#include <string>
#include <thread>
#include <vector>

namespace kserver::bench {

using Clock = std::chrono::steady_clock;

struct Cell {
  int requests = 0;
  int errors = 0;
  double seconds = 0;
  std::vector<double> latenciesMs;
  double perSecond() const { return seconds > 0 ? requests / seconds : 0; }
};

inline double percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  size_t index = std::min(values.size() - 1, static_cast<size_t>(fraction * values.size()));
  std::nth_element(values.begin(), values.begin() + static_cast<long>(index), values.end());
  return values[index];
}

inline double median(std::vector<double> values) { return percentile(std::move(values), 0.5); }

// `target(client, n)` is the n-th request of a client; `ok(status, body)`
// tells a served request from an error.
using Target = std::function<std::string(int client, int n)>;
using Check = std::function<bool(int status, const std::string& body)>;

inline Cell runCell(int port, int clients, const Target& target, const Check& ok, int maxRequests,
                    double maxSeconds) {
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
      client.set_url_encode(false);
      // Connect before the clock starts: the cell measures requests.
      client.Get("/metrics");
      connected.count_down();
      go.wait();
      auto& mine = latencies[static_cast<size_t>(c)];
      int n = 0;
      while (Clock::now() < deadline && issued.fetch_add(1) < maxRequests) {
        auto start = Clock::now();
        auto result = client.Get(target(c, n++));
        auto end = Clock::now();
        if (!result || !ok(result->status, result->body)) ++errors;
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
  Cell cell;
  cell.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  for (auto& v : latencies) cell.latenciesMs.insert(cell.latenciesMs.end(), v.begin(), v.end());
  cell.requests = static_cast<int>(cell.latenciesMs.size());
  cell.errors = errors.load();
  return cell;
}

// Takes what the system allows, up to `wanted` descriptors; the number now
// available.
inline rlim_t raiseDescriptors(rlim_t wanted) {
  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  if (limit.rlim_cur < wanted) {
    rlimit more = limit;
    more.rlim_cur = wanted;
    if (more.rlim_max < wanted) more.rlim_max = wanted;
    if (setrlimit(RLIMIT_NOFILE, &more) != 0) {
      limit.rlim_cur = limit.rlim_max;
      setrlimit(RLIMIT_NOFILE, &limit);
    }
  }
  getrlimit(RLIMIT_NOFILE, &limit);
  return limit.rlim_cur;
}

// Connections that connect and then say nothing, or stop in the middle of
// their headers, as a crowd of broken or hostile clients would.
class IdleCrowd {
 public:
  ~IdleCrowd() { release(); }
  int hold(int port, int count) {
    const std::string partial = "GET /mobile/GameHighScoresByCode HTTP/1.1\r\nHo";
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    for (int i = 0; i < count; ++i) {
      int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      if (fd < 0) break;
      if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        break;
      }
      if (i % 2) send(fd, partial.data(), partial.size(), MSG_NOSIGNAL);
      fds_.push_back(fd);
    }
    return static_cast<int>(fds_.size());
  }
  void release() {
    for (int fd : fds_) close(fd);
    fds_.clear();
  }

 private:
  std::vector<int> fds_;
};

}  // namespace kserver::bench
