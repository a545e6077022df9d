#pragma once
// The game server's routes over the HTTP side: the game's five API paths
// first, then /metrics, the small web pages, and (with a folder set) the
// browser build's files under "/".
#include <memory>
#include <string>

#include "GameRequests.h"
#include "HttpServer.h"
#include "StaticFiles.h"

namespace kserver {

struct RouteSettings {
  // Requests arriving from this address (a load balancer in front) are
  // taken as from the last address its X-Forwarded-For names.
  std::string trustedProxy;
  StaticFiles staticFiles;
};

class GameHttpServer {
 public:
  GameHttpServer(GameRequests& requests, HttpLimits limits = {}, RouteSettings routes = {});
  GameHttpServer(const GameHttpServer&) = delete;
  GameHttpServer& operator=(const GameHttpServer&) = delete;

  int bind(const std::string& host, int port) { return http_.bind(host, port); }
  bool run() { return http_.run(); }
  void stop() { http_.stop(); }

  // One request as the server would answer it (the HTTP side's handler).
  Reply answer(const HttpRequest& request);

 private:
  std::string clientAddress(const HttpRequest& request) const;

  GameRequests& requests_;
  RouteSettings routes_;
  HttpServer http_;
};

}  // namespace kserver
