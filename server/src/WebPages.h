#pragma once
// The small pages the game opens in the browser (rate, like, follow,
// feedback, more games), ours, in the player's language: the "lang"
// parameter, else the browser's Accept-Language, else English.
#include <string>

#include "Reply.h"

namespace kserver {

class WebPages {
 public:
  static constexpr const char* kPrefix = "/pages/";

  // False when `request.path` names no page.
  static bool serve(const HttpRequest& request, Reply& reply);
};

}  // namespace kserver
