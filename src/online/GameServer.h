#pragma once
// The client of the game's own server: high scores, gift codes and the
// start-up configuration, as plain GET requests. Each pending request keeps
// its callback under a fresh GUID until its reply has been handled; replies
// arrive on the main thread.
#include <map>
#include <memory>
#include <string>

#include "core/Listener.h"
#include "engine/base/Ref.h"
#include "online/GiftCodePack.h"
#include "online/HighScoresPack.h"
#include "online/PostHighScorePack.h"

namespace engine {
class HttpClient;
struct HttpResponse;
}  // namespace engine

class GameServer : public engine::Ref {
 public:
  static constexpr const char* kGameCode = "KESTRUNE";
  // The longest URL sent; a longer one is refused rather than cut.
  static constexpr size_t kMaxUrlBytes = 253;
  // A longer reply counts as failed: reading it would stall a frame, and no
  // real answer comes near it.
  static constexpr size_t kMaxReplyBytes = 1u << 20;
  // Deployment setting: milliseconds before a request that got no reply
  // counts as failed.
  static constexpr const char* kTimeoutSetting = "serverTimeoutMs";
  static constexpr long kDefaultTimeoutMs = 15000;
  static constexpr long kMaxConnectTimeoutMs = 5000;

  // Base URL and timeout from the deployment settings; the engine's client.
  GameServer();
  // Pending listeners go without a callback, and their targets are released.
  ~GameServer() override;

  // Each callback gets its pack, or null when the request failed.
  void getHighScore(engine::Node* target, quorvane::CallBackO callback);
  void getGiftCode(const std::string& code, engine::Node* target, quorvane::CallBackO callback);
  // Posts under the stored high-score name.
  void postHighScore(int level, int score, engine::Node* target, quorvane::CallBackO callback);

  // Sends a GET; without a pack the callback gets the body as a StringBox.
  // Returns the registered listener, null without target or callback.
  quorvane::Listener* doGetData(const std::string& url, engine::Node* target,
                                quorvane::CallBackO callback);
  void doGetDataCompleted(engine::HttpClient* client, const engine::HttpResponse* response);

  // Whether a score posted under `name` gives a URL short enough to send,
  // whatever the level and score.
  bool nameFits(const std::string& name) const;

  const std::string& baseUrl() const { return baseUrl_; }
  void baseUrl(const std::string& url);
  long timeoutMs() const { return timeoutMs_; }
  void timeoutMs(long ms) { timeoutMs_ = ms > 0 ? ms : kDefaultTimeoutMs; }
  void httpClient(engine::HttpClient* client);
  // A target that owns this server is not retained while it waits: it
  // would keep itself, and so the server, alive for good.
  void owner(engine::Node* node) { owner_ = node; }
  size_t pendingCount() const { return pending_.size(); }

 private:
  struct Pending {
    std::unique_ptr<quorvane::Listener> listener;
    engine::RefPtr<engine::Node> keep;
    engine::WeakRef<engine::Node> target;
  };
  quorvane::Listener* request(PackageBase* pack, engine::Node* target, quorvane::CallBackO callback);
  // A request that was never sent fails on the next frame, as a lost one would.
  void failLater(const std::string& tag, const std::string& why);

  std::string baseUrl_;
  long timeoutMs_ = kDefaultTimeoutMs;
  engine::HttpClient* client_;
  engine::Node* owner_ = nullptr;
  std::map<std::string, Pending> pending_;
};
