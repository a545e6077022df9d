#pragma once
// The reply to a gift code: whether the server accepted it and the coins.
#include <string>

#include "engine/base/Ref.h"

class GiftCodePack : public engine::Ref {
 public:
  static GiftCodePack* create(const std::string& code = "") {
    auto* pack = new GiftCodePack();
    pack->code_ = code;
    pack->autorelease();
    return pack;
  }
  const std::string& code() const { return code_; }
  void code(const std::string& c) { code_ = c; }
  bool valid() const { return valid_; }
  void valid(bool v) { valid_ = v; }
  const std::string& key() const { return key_; }
  void key(const std::string& k) { key_ = k; }
  int coins() const { return coins_; }
  void coins(int c) { coins_ = c; }

 private:
  std::string code_;
  bool valid_ = false;
  std::string key_;
  int coins_ = 0;
};
