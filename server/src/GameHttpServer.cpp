/*
 * Chooses what answers each HTTP request. The HTTP side calls back into the route chain, which
 * settles the caller's address first and then takes the first route that matches. Game routes are
 * counted inside GameRequests, the others here, in the same metrics object.
 */
#include "GameHttpServer.h"

#include "WebPages.h"

namespace kserver {
namespace {

constexpr const char* kAdsPrefix = "/game/KESTRUNE/";

Reply notFound() {
  Reply reply;
  reply.status = Reply::kNotFound;
  reply.contentType = "text/plain; charset=utf-8";
  reply.body = "not found\n";
  return reply;
}

// The platform segment of /game/KESTRUNE/<os>/, or false.
bool adsPlatform(const std::string& path, std::string& os) {
  std::string prefix = kAdsPrefix;
  // The extra 1 refuses an empty platform: the prefix has 15 characters, so a path needs at least
  // 17.
  if (path.size() <= prefix.size() + 1 || path.compare(0, prefix.size(), prefix) != 0 ||
      path.back() != '/') {
    return false;
  }
  // For "/game/KESTRUNE/android/" this takes 23 - 15 - 1 = 7 characters, "android".
  os = path.substr(prefix.size(), path.size() - prefix.size() - 1);
  return os.find('/') == std::string::npos;
}

std::string trimmed(const std::string& text) {
  size_t begin = text.find_first_not_of(' ');
  if (begin == std::string::npos) return "";
  return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

}  // namespace

// The handler captures `this`, so the object must stay where it was built. `requests` is held by
// reference and must outlive it.
GameHttpServer::GameHttpServer(GameRequests& requests, HttpLimits limits, RouteSettings routes)
    : requests_(requests),
      routes_(std::move(routes)),
      http_([this](const HttpRequest& request) { return answer(request); }, limits) {}

// Behind our own balancer the last X-Forwarded-For entry is the one it
// added; entries before it are whatever the client wrote.
std::string GameHttpServer::clientAddress(const HttpRequest& request) const {
  // From any other peer the header is ignored, or clients could pick the address their rate limits
  // and gift caps are counted under.
  if (routes_.trustedProxy.empty() || request.peer != routes_.trustedProxy ||
      request.forwardedFor.empty()) {
    return request.peer;
  }
  // "a, b" gives " b", trimmed to "b"; a header ending in a comma gives nothing, and the peer's
  // address is used.
  size_t comma = request.forwardedFor.rfind(',');
  std::string last = trimmed(comma == std::string::npos ? request.forwardedFor
                                                        : request.forwardedFor.substr(comma + 1));
  return last.empty() ? request.peer : last;
}

Reply GameHttpServer::answer(const HttpRequest& request) {
  const std::string& path = request.path;
  std::string client = clientAddress(request);
  if (path == "/mobile/GameHighScoresByCode") return requests_.highScores(request.params);
  if (path == "/mobile/AddGameHighScores") return requests_.addHighScore(request.params, client);
  if (path == "/mobile/GetGift") return requests_.getGift(request.params, client);
  if (path == "/mobile/GameConfig") return requests_.gameConfig(request.params, client);
  std::string os;
  if (adsPlatform(path, os)) return requests_.adsConfig(os);
  Metrics& metrics = requests_.metrics();
  if (path == "/metrics") {
    metrics.count(Route::kMetrics);
    Reply reply;
    reply.contentType = "text/plain; version=0.0.4; charset=utf-8";
    reply.body = metrics.render(http_.openConnections());
    return reply;
  }
  Reply reply;
  // Pages come before static files, so a file with the same path cannot replace one.
  if (WebPages::serve(request, reply)) {
    metrics.count(Route::kPage);
    return reply;
  }
  if (routes_.staticFiles.serve(request, reply)) {
    metrics.count(Route::kStatic);
    return reply;
  }
  metrics.count(Route::kOther);
  return notFound();
}

}  // namespace kserver
