#pragma once
// The reply to a gift code: whether the server accepted it, and the coins
// it grants.
#include <string>

#include "online/PackageBase.h"

class GiftCodePack : public PackageBase {
 public:
  static GiftCodePack* create(const std::string& code = "");  // autoreleased

  const std::string& code() const { return code_; }
  void code(const std::string& c) { code_ = c; }
  bool valid() const { return valid_; }
  void valid(bool v) { valid_ = v; }
  const std::string& key() const { return key_; }
  void key(const std::string& k) { key_ = k; }
  int coins() const { return coins_; }
  void coins(int c) { coins_ = c; }

  std::string toUrl() override;
  // {"code": "COINS=250", "key": ...}: valid; the COINS type grants coins,
  // 1 .. counter::kCeiling in plain digits, or the reply is not valid.
  void parseString(const std::string& text) override;

 private:
  GiftCodePack() = default;
  friend struct engine::RefFactory;
  std::string code_;
  bool valid_ = false;
  std::string key_;
  int coins_ = 0;
};
