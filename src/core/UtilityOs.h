#pragma once
// The device layer. On the desktop it answers from the operating system;
// the rest of the device bridge arrives with its own issue.
#include <string>

namespace os {

class UtilityOs {
 public:
  // A fresh random (version 4) UUID, lower-case, with hyphens.
  static std::string createGUID();
  // Opens the address in the browser.
  static void openUrl(const std::string& url);
};

}  // namespace os
