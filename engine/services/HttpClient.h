#pragma once
// HTTP and HTTPS requests on one worker thread (libcurl). Each completion is
// posted to the main-thread queue, so it runs at the start of a frame on the
// main thread. Several requests may be in flight at once; the tag tells
// their responses apart. URLs, headers and bodies are never logged.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

struct HttpRequest {
  enum class Method { Get, Post };
  Method method = Method::Get;
  std::string url;                                           // http:// or https://
  std::vector<std::pair<std::string, std::string>> headers;  // name, value
  std::string body;                                          // sent with POST only
  std::string tag;                                           // copied to the response
  long connectTimeoutMs = 0;  // 0 = the client's default
  long totalTimeoutMs = 0;    // 0 = the client's default
};

struct HttpResponse {
  // The exchange completed and a status line arrived, whatever its code;
  // false for refused connections, timeouts, bad URLs, cancelled requests.
  bool success = false;
  long status = 0;    // HTTP status code, 0 without a reply
  std::string body;   // the reply's bytes
  std::string error;  // why the transfer failed ("" on success)
  std::string tag;
  // Completed with a 2xx status.
  bool ok() const { return success && status >= 200 && status < 300; }
};

class HttpClient {
 public:
  using Completion = std::function<void(const HttpResponse&)>;
  static constexpr long kDefaultConnectTimeoutMs = 10000;
  static constexpr long kDefaultTotalTimeoutMs = 30000;
  static constexpr size_t kMaxBodyBytes = 64u << 20;  // a longer reply fails

  // The game's client. Tests may make their own.
  static HttpClient& get();
  HttpClient();
  ~HttpClient();  // shutdown()
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Timeouts for requests that leave theirs at 0.
  void setDefaultTimeouts(long connectMs, long totalMs);

  // Queues the request; `done` runs later on the main thread with the
  // response. False (and `done` never runs) once the client is shut down.
  // Callable from any thread.
  bool send(HttpRequest request, Completion done);
  // The same on behalf of `owner` (a handle taken on the main thread): the
  // completion is dropped once the owner has died, and the owner's end (or a
  // node's cleanup) aborts what is still in flight for it.
  bool send(HttpRequest request, WeakRef<Ref> owner, Completion done);
  // Main thread: aborts the requests of `owner`; their completions never run.
  void cancel(const Ref* owner);
  // Requests sent whose response has not reached the main-thread queue yet.
  size_t inFlight() const;

  // Aborts what is in flight and joins the worker. No completion of this
  // client runs afterwards, not even one already posted to the queue. Sends
  // after this are refused.
  void shutdown();

 private:
  struct Worker;
  std::unique_ptr<Worker> worker_;
  int canceller_ = 0;
};

}  // namespace engine
