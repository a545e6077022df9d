/*
 * Sends GET requests and brings each reply back to the callback that asked for it. request turns a
 * pack into a URL and hangs the pack on the listener; doGetData files that listener in pending_
 * under a GUID, which travels as the request's tag. doGetDataCompleted finds the entry by that
 * tag, fills the pack and calls back. Requests that could not be sent reach the same method
 * through failLater.
 */
#include "online/GameServer.h"

#include <algorithm>
#include <climits>

#include "core/AppCore.h"
#include "core/DeploymentSettings.h"
#include "core/Utility.h"
#include "engine/base/Boxed.h"
#include "engine/services/HttpClient.h"
#include "engine/services/MainThreadQueue.h"

using quorvane::Listener;
using quorvane::Utility;

GameServer::GameServer() : client_(&engine::HttpClient::get()) {
  const quorvane::DeploymentSettings& deployment = quorvane::DeploymentSettings::shared();
  baseUrl(deployment.serverUrl());
  // Goes through the setter, so a setting that reads as zero or less ends as kDefaultTimeoutMs.
  timeoutMs(Utility::toInt(deployment.get(kTimeoutSetting)));
}

GameServer::~GameServer() = default;

// Trailing slashes are dropped because request appends "/mobile", which brings its own.
void GameServer::baseUrl(const std::string& url) {
  baseUrl_ = url;
  while (!baseUrl_.empty() && baseUrl_.back() == '/') baseUrl_.pop_back();
}

void GameServer::httpClient(engine::HttpClient* client) {
  client_ = client ? client : &engine::HttpClient::get();
}

void GameServer::getHighScore(engine::Node* target, quorvane::CallBackO callback) {
  request(HighScoresPack::create(), target, callback);
}

void GameServer::getGiftCode(const std::string& code, engine::Node* target,
                             quorvane::CallBackO callback) {
  request(GiftCodePack::create(code), target, callback);
}

void GameServer::postHighScore(int level, int score, engine::Node* target,
                               quorvane::CallBackO callback) {
  const std::string name = quorvane::AppCore::Setting.nameHighScore();
  request(PostHighScorePack::create(name, level, score), target, callback);
}

Listener* GameServer::request(PackageBase* pack, engine::Node* target,
                              quorvane::CallBackO callback) {
  Listener* listener = doGetData(baseUrl_ + "/mobile" + pack->toUrl(), target, callback);
  // Attached after the request has started, which works because completion comes later. If
  // doGetData completed the request before returning, the entry would be gone and this pointer
  // would dangle.
  if (listener) listener->component(pack);
  return listener;
}

bool GameServer::nameFits(const std::string& name) const {
  // INT_MIN prints as -2147483648, the 11 characters that are the longest an int can take, so real
  // levels and scores cannot make the URL longer.
  auto pack = engine::RefPtr<PostHighScorePack>(PostHighScorePack::create(name, INT_MIN, INT_MIN));
  // 7 is the length of "/mobile", which request puts between base and pack URL; the two must
  // change together.
  return baseUrl_.size() + 7 + pack->toUrl().size() <= kMaxUrlBytes;
}

Listener* GameServer::doGetData(const std::string& url, engine::Node* target,
                                quorvane::CallBackO callback) {
  const std::string guid = Utility::createGUID();
  Listener* listener = nullptr;
  if (target && callback) {
    Pending entry;
    entry.listener = std::make_unique<Listener>(target, callback);
    entry.target = target;
    if (target != owner_) entry.keep = target;
    listener = entry.listener.get();
    pending_[guid] = std::move(entry);
  }
  // Checked after the listener is registered, so a refused request still has an entry to fail and
  // its callback still hears of it.
  if (url.size() > kMaxUrlBytes) {
    failLater(guid, "URL too long");
    return listener;
  }
  engine::HttpRequest http;
  http.method = engine::HttpRequest::Method::Get;
  http.url = url;
  http.tag = guid;
  http.totalTimeoutMs = timeoutMs_;
  // The connect limit never exceeds the total: 15000 gives 5000, while 3000 stays 3000.
  http.connectTimeoutMs = std::min(timeoutMs_, kMaxConnectTimeoutMs);
  engine::HttpClient* client = client_;
  // On this server's behalf: its end aborts what is still in flight, and
  // no completion reaches it afterwards.
  const bool sent = client->send(std::move(http), engine::WeakRef<engine::Ref>(this),
                                 [this, client](const engine::HttpResponse& r) {
                                   doGetDataCompleted(client, &r);
                                 });
  if (!sent) failLater(guid, "client shut down");
  return listener;
}

void GameServer::failLater(const std::string& tag, const std::string& why) {
  // Held weakly because the server may be destroyed before the queued task runs.
  engine::WeakRef<GameServer> self(this);
  engine::MainThreadQueue::get().post([self, tag, why] {
    engine::HttpResponse failed;
    failed.tag = tag;
    failed.error = why;
    if (GameServer* server = self.get()) server->doGetDataCompleted(nullptr, &failed);
  });
}

void GameServer::doGetDataCompleted(engine::HttpClient*, const engine::HttpResponse* response) {
  if (!response) return;
  auto it = pending_.find(response->tag);
  // Ends here for a request without target or callback, which was never filed, and for a tag
  // already handled.
  if (it == pending_.end()) return;
  // Out of the map before the callback, which may send the next request.
  Pending entry = std::move(it->second);
  pending_.erase(it);
  Listener* listener = entry.listener.get();
  // Targets other than the owner are kept alive by the entry; an owner may be gone by now, and
  // then no callback is made.
  if (!listener || !entry.target.get()) return;
  if (!response->ok() || response->body.empty() || response->body.size() > kMaxReplyBytes) {
    listener->doCallBackO(nullptr);
    return;
  }
  if (auto* pack = dynamic_cast<PackageBase*>(listener->component())) {
    // The pack is passed on whatever parsing made of it, so non-null means that a reply came, not
    // that its content was usable.
    pack->parseString(response->body);
    listener->doCallBackO(pack);
  } else {
    listener->doCallBackO(engine::StringBox::create(response->body));
  }
}
