#pragma once
// One game server running inside the test or benchmark process on a free
// 127.0.0.1 port, over a store the caller opened.
#include <memory>
#include <string>
#include <thread>

#include "ConfigDocuments.h"
#include "GameHttpServer.h"
#include "GameRequests.h"
#include "GiftTable.h"
#include "ScoreStore.h"

namespace kserver {

class ServerHarness {
 public:
  static constexpr const char* kGifts =
      "WELCOME COINS=500 key-welcome\n"
      "small coins=250 key-small\n"
      "BADGE HAT=1 key-hat\n"
      "LIMITED COINS=10 key-limited cap=3\n";
  static constexpr const char* kGameConfig = R"({"useragent":"KestruneTest/1.0","extra":[1,2]})";
  static constexpr const char* kAdsConfig = R"({"videoRewardCoins":100})";

  ServerHarness() = default;
  ~ServerHarness() { stop(); }
  ServerHarness(const ServerHarness&) = delete;
  ServerHarness& operator=(const ServerHarness&) = delete;

  bool start(std::unique_ptr<ScoreStore> store, std::string& error, HttpLimits limits = {},
             TrustSettings trust = testTrust(), RouteSettings routes = {});
  // No rate limits: most tests post far more than a player would.
  static TrustSettings testTrust() {
    TrustSettings trust;
    trust.postsPerDevice = trust.postsPerAddress = 0;
    trust.giftTriesPerDevice = trust.giftTriesPerAddress = 0;
    trust.giftAddressCap = 0;
    return trust;
  }
  void stop();

  int port() const { return port_; }
  ScoreStore& store() { return *store_; }
  GameRequests& requests() { return *requests_; }

 private:
  GiftTable gifts_;
  ConfigDocuments documents_;
  std::unique_ptr<ScoreStore> store_;
  std::unique_ptr<GameRequests> requests_;
  std::unique_ptr<GameHttpServer> http_;
  std::thread thread_;
  int port_ = -1;
};

}  // namespace kserver
