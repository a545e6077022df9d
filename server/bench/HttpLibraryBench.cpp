// The two event-driven HTTP libraries Debian offers that fit the server,
// side by side on the same bytes (a full top-100 table, 4,796 bytes):
// libmicrohttpd (epoll, a pool of event threads: what the server uses) and
// libevent's evhttp (one event base per thread on a shared listening
// socket). Rounds alternate between them. Each round holds 10,000 idle and
// half-open connections open while it measures requests/s and p50/p99 at
// 16 and 64 keep-alive clients, the wait of one fresh client, and how long
// a stop takes with the crowd still connected.
//
//   bench_http_libraries [--rounds N] [--seconds S] [--idle N] [--threads N]
#include <event2/event.h>
#include <event2/buffer.h>
#include <event2/http.h>
#include <event2/thread.h>
#include <fcntl.h>

#include <cstdio>
#include <map>
#include <memory>

#include "HttpServer.h"
#include "LoadClients.h"

namespace {

using namespace kserver;
using namespace kserver::bench;

// Puts two HTTP servers under the same load in turn and prints their figures side by side. main
// builds one reply body and two Candidates, and runRound starts a candidate, surrounds it with
// idle connections, measures it and stops it again. The samples go into that candidate's Results,
// pile up over the rounds, and become medians and percentiles only when printed. A candidate has
// to be stopped before its next start.
constexpr int kTableBytes = 4796;
constexpr int kClientCounts[] = {16, 64};

// Builds a JSON array of exactly kTableBytes bytes. Rows of about 50 bytes are added while the
// body is shorter than 4,736, so the last row and the bracket still fit, and spaces after the
// opening bracket, where JSON allows them, fill the rest.
std::shared_ptr<const std::string> tableBytes() {
  std::string body = "[";
  for (int i = 0; body.size() < static_cast<size_t>(kTableBytes) - 60; ++i) {
    if (i) body += ",";
    body += "{\"Name\":\"Player " + std::to_string(i) + "\",\"Level\":" + std::to_string(1 + i % 28) +
            ",\"HighScore\":" + std::to_string(100000 - i * 37) + "}";
  }
  body += "]";
  body.insert(1, std::string(static_cast<size_t>(kTableBytes) - body.size(), ' '));
  return std::make_shared<const std::string>(body);
}

// One candidate behind a small common face.
class Candidate {
 public:
  virtual ~Candidate() = default;
  virtual const char* name() const = 0;
  virtual int start(int threads, std::shared_ptr<const std::string> body) = 0;  // port or -1
  virtual void stop() = 0;
};

class MicroHttpd final : public Candidate {
 public:
  const char* name() const override { return "libmicrohttpd"; }
  int start(int threads, std::shared_ptr<const std::string> body) override {
    HttpLimits limits;
    limits.threads = threads;
    // Far above the default crowd of 10,000, so idle connections do not use up the limit before
    // the measured clients arrive.
    limits.maxConnections = 100000;
    // The same 120 seconds as LibEvent gives evhttp, to keep the two sides alike.
    limits.idleSeconds = 120;
    server_ = std::make_unique<HttpServer>(
        [body](const HttpRequest&) {
          Reply reply;
          reply.contentType = "application/json; charset=utf-8";
          reply.shared = body;
          return reply;
        },
        limits);
    // Port 0 has the system pick a free port, so no fixed number can clash with another program.
    return server_->bind("127.0.0.1", 0);
  }
  // Destroying the server is the stop, so the measured stop time is that of its destructor.
  void stop() override { server_.reset(); }

 private:
  std::unique_ptr<HttpServer> server_;
};

// Runs one event base and one evhttp per thread, all accepting from the same listening socket.
class LibEvent final : public Candidate {
 public:
  const char* name() const override { return "libevent"; }
  int start(int threads, std::shared_ptr<const std::string> body) override {
    body_ = std::move(body);
    // Has to come before the first event_base_new: bases made after it get locks, which stop needs
    // to break a loop from another thread.
    evthread_use_pthreads();
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    // The address goes in with port 0, and getsockname writes the chosen port back into it for the
    // return value.
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd, SOMAXCONN) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
      if (fd >= 0) close(fd);
      return -1;
    }
    for (int t = 0; t < threads; ++t) {
      event_base* base = event_base_new();
      evhttp* http = evhttp_new(base);
      evhttp_set_timeout(http, 120);
      evhttp_set_gencb(http, onRequest, this);
      // Each base listens on its own copy, which its listener closes.
      evhttp_accept_socket(http, dup(fd));
      loops_.push_back({base, http});
    }
    // The duplicates keep the socket listening after this one is closed.
    close(fd);
    for (Loop& loop : loops_) {
      // The base is captured by value because the reference ends with the iteration. The flag
      // keeps the loop going even when no event is registered.
      threads_.emplace_back([base = loop.base] { event_base_loop(base, EVLOOP_NO_EXIT_ON_EMPTY); });
    }
    return ntohs(address.sin_port);
  }
  void stop() override {
    // The order matters: break the loops, join the threads, and only then free what they were
    // using. Emptying both lists afterwards lets start build a new set in the next round.
    for (Loop& loop : loops_) event_base_loopbreak(loop.base);
    for (std::thread& t : threads_) t.join();
    for (Loop& loop : loops_) {
      evhttp_free(loop.http);
      event_base_free(loop.base);
    }
    loops_.clear();
    threads_.clear();
  }

 private:
  static void onRequest(evhttp_request* request, void* self) {
    const std::string& body = *static_cast<LibEvent*>(self)->body_;
    evbuffer* out = evbuffer_new();
    // The bytes are referenced, not copied, and there is no cleanup callback, so body_ has to
    // outlive every reply still being sent. stop leaves it in place; only the next start replaces
    // it.
    evbuffer_add_reference(out, body.data(), body.size(), nullptr, nullptr);
    evhttp_add_header(evhttp_request_get_output_headers(request), "Content-Type",
                      "application/json; charset=utf-8");
    evhttp_add_header(evhttp_request_get_output_headers(request), "Cache-Control", "no-store");
    evhttp_send_reply(request, 200, "OK", out);
    // Sending moves the contents out of the buffer, but the buffer itself still belongs to this
    // function.
    evbuffer_free(out);
  }
  struct Loop {
    event_base* base;
    evhttp* http;
  };
  std::shared_ptr<const std::string> body_;
  std::vector<Loop> loops_;
  std::vector<std::thread> threads_;
};

// One candidate's samples over all rounds: a single rate per round and client count, but the
// latency of every request.
struct Results {
  std::map<int, std::vector<double>> perSecond;  // by client count
  std::map<int, std::vector<double>> latenciesMs;
  std::vector<double> freshMs;
  std::vector<double> stopMs;
  int errors = 0;
};

// Takes one candidate through a whole round. If it cannot start, that counts as one error and the
// round adds no samples.
void runRound(Candidate& candidate, int threads, int idle, double seconds,
              const std::shared_ptr<const std::string>& body, Results& results) {
  int port = candidate.start(threads, body);
  if (port < 0) {
    std::fprintf(stderr, "%s: cannot start\n", candidate.name());
    ++results.errors;
    return;
  }
  IdleCrowd crowd;
  // A short crowd counts as one error, however many connections are missing.
  if (crowd.hold(port, idle) < idle) ++results.errors;
  Target target = [](int, int) { return std::string("/mobile/GameHighScoresByCode?gameCode=KESTRUNE"); };
  Check ok = [&](int status, const std::string& text) { return status == 200 && text == *body; };

  auto start = Clock::now();
  // The time around this call covers the client's thread, its connection and its warm-up request
  // as well as the one measured request.
  Cell fresh = runCell(port, 1, target, ok, 1, 10.0);
  results.freshMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  results.errors += fresh.errors;
  for (int clients : kClientCounts) {
    // No cell gets near 1 << 30 requests, so the time limit alone ends it.
    Cell cell = runCell(port, clients, target, ok, 1 << 30, seconds);
    results.perSecond[clients].push_back(cell.perSecond());
    auto& all = results.latenciesMs[clients];
    all.insert(all.end(), cell.latenciesMs.begin(), cell.latenciesMs.end());
    results.errors += cell.errors;
  }
  start = Clock::now();
  // crowd lives until the function returns, so its connections are still open while the stop is
  // timed.
  candidate.stop();
  results.stopMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 3;
  double seconds = 0.5;
  int idle = 10000;
  int threads = HttpLimits::kDefaultThreads;
  // Options are pairs of name and value. A last name without a value is left out, an unknown name
  // is skipped with its value, and text that is no number reads as 0 and is raised to the lower
  // bound.
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string opt = argv[i];
    if (opt == "--rounds") rounds = std::clamp(std::atoi(argv[i + 1]), 1, 50);
    if (opt == "--seconds") seconds = std::clamp(std::atof(argv[i + 1]), 0.1, 30.0);
    if (opt == "--idle") idle = std::clamp(std::atoi(argv[i + 1]), 0, 100000);
    if (opt == "--threads") threads = std::clamp(std::atoi(argv[i + 1]), 1, 64);
  }
  // Both ends of every idle connection live in this process.
  rlim_t descriptors = raiseDescriptors(static_cast<rlim_t>(2 * idle + 2000));
  // 10,000 idle connections ask for 22,000 descriptors, 2,000 of them for everything else. If only
  // 12,000 are granted, idle falls to 5,000.
  if (descriptors < static_cast<rlim_t>(2 * idle + 2000)) {
    idle = static_cast<int>((descriptors - 2000) / 2);
    std::printf("descriptor limit %llu: holding %d idle connections\n",
                static_cast<unsigned long long>(descriptors), idle);
  }
  // Otherwise a write to a connection the other end has closed could end the whole process.
  std::signal(SIGPIPE, SIG_IGN);
  auto body = tableBytes();
  MicroHttpd micro;
  LibEvent event;
  Candidate* candidates[] = {&micro, &event};
  Results results[2];
  for (int round = 0; round < rounds; ++round) {
    for (int c = 0; c < 2; ++c) {
      // Alternate which goes first, so neither always meets a warm machine.
      int which = (round % 2) ? 1 - c : c;
      runRound(*candidates[which], threads, idle, seconds, body, results[which]);
    }
  }

  std::printf("same %zu bytes, %d event threads each, %d idle/half-open connections held, "
              "%d rounds of %.1f s per cell (medians)\n",
              body->size(), threads, idle, rounds, seconds);
  std::printf("%-14s %8s %11s %8s %8s %10s %8s\n", "library", "clients", "req/s", "p50 ms",
              "p99 ms", "fresh ms", "stop ms");
  for (int c = 0; c < 2; ++c) {
    Results& r = results[c];
    // The fresh and stop times do not depend on the client count, so both rows of a library show
    // the same ones.
    for (int clients : kClientCounts) {
      std::printf("%-14s %8d %11.0f %8.2f %8.2f %10.2f %8.1f\n", candidates[c]->name(), clients,
                  median(r.perSecond[clients]), percentile(r.latenciesMs[clients], 0.5),
                  percentile(r.latenciesMs[clients], 0.99), median(r.freshMs), median(r.stopMs));
    }
  }
  for (int clients : kClientCounts) {
    double ours = median(results[0].perSecond[clients]);
    double other = median(results[1].perSecond[clients]);
    if (other > 0) std::printf("libmicrohttpd/libevent req/s at %d clients: %.2f\n", clients, ours / other);
  }
  int errors = results[0].errors + results[1].errors;
  if (errors) std::printf("errors: %d\n", errors);
  return errors ? 1 : 0;
}
