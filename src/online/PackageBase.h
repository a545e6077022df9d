#pragma once
// The base of the typed server replies ("packs"): each knows its request
// path and reads its reply body.
#include <string>

#include "engine/base/Ref.h"

class PackageBase : public engine::Ref {
 public:
  static PackageBase* create();  // autoreleased
  ~PackageBase() override = default;

  // The path and query after the base URL's "/mobile".
  virtual std::string toUrl() { return ""; }
  virtual void parseString(const std::string& /*text*/) {}

  // printf into a text that is never cut: a URL that grew too long must be
  // refused by the sender, not sent shortened.
  static std::string formatUrl(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
};
