#pragma once
// Game-server client. Without a server every request answers null at once.
#include <string>

#include "core/Listener.h"
#include "engine/base/Ref.h"

class GameServer : public engine::Ref {
 public:
  ~GameServer() override = default;
  // The callback gets a GiftCodePack, or null when the request failed.
  void getGiftCode(const std::string& code, engine::Node* target, quorvane::CallBackO callback) {
    quorvane::Listener(target, callback).doCallBackO(nullptr);
  }
};
