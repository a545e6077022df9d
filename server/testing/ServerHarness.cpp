/*
 * Builds the server from the store up (gift table and documents, request handler, HTTP server), as
 * each layer is handed the one before, and runs it on its own thread. Stopping joins that thread
 * before it frees the layers in reverse order.
 */
#include "ServerHarness.h"

namespace kserver {

bool ServerHarness::start(std::unique_ptr<ScoreStore> store, std::string& error,
                          HttpLimits limits, TrustSettings trust, RouteSettings routes) {
  stop();
  if (!store) {
    error = "no store";
    return false;
  }
  if (!gifts_.loadText(kGifts, error) || !documents_.loadTexts(kGameConfig, kAdsConfig, error)) {
    return false;
  }
  store_ = std::move(store);
  requests_ = std::make_unique<GameRequests>(*store_, gifts_, documents_, trust);
  http_ = std::make_unique<GameHttpServer>(*requests_, limits, std::move(routes));
  // Port 0 lets the system pick a free port, which bind returns.
  port_ = http_->bind("127.0.0.1", 0);
  if (port_ < 0) {
    error = "cannot bind 127.0.0.1";
    return false;
  }
  thread_ = std::thread([this] { http_->run(); });
  return true;
}

void ServerHarness::stop() {
  if (thread_.joinable()) {
    http_->stop();
    thread_.join();
  }
  http_.reset();
  requests_.reset();
  store_.reset();
  port_ = -1;
}

}  // namespace kserver
