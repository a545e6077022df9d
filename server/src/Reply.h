#pragma once
// One HTTP exchange apart from the library: what a route sees of a request,
// and what it answers.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kserver {

using Params = std::multimap<std::string, std::string>;

struct HttpRequest {
  std::string method;  // "GET" or "HEAD"
  std::string path;    // decoded, without the query
  Params params;       // decoded query parameters, repeats kept
  std::string peer;    // the client's address as text
  std::string acceptLanguage;
  std::string forwardedFor;
  std::string ifNoneMatch;
  bool nulInPath = false;  // "%00" in the path, cut off in `path`
};

struct Reply {
  static constexpr int kOk = 200;
  static constexpr int kNotModified = 304;
  static constexpr int kBadRequest = 400;
  static constexpr int kNotFound = 404;
  static constexpr int kMethodNotAllowed = 405;
  static constexpr int kTooLarge = 413;
  static constexpr int kTooMany = 429;
  static constexpr int kUnavailable = 503;

  int status = kOk;
  std::string contentType;
  std::string body;
  // Set instead of `body` for bytes many replies share (the score table).
  std::shared_ptr<const std::string> shared;
  // Set instead of either for a file: an open descriptor the reply takes.
  int fileFd = -1;
  uint64_t fileSize = 0;
  std::string cacheControl = "no-store";
  std::vector<std::pair<std::string, std::string>> headers;
};

}  // namespace kserver
