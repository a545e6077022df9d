#pragma once
// The device layer. On the desktop it answers from the operating system;
// the rest of the device bridge arrives with its own issue.
#include <string>

namespace os {

class UtilityOs {
 public:
  // A fresh random (version 4) UUID, lower-case, with hyphens.
  static std::string createGUID();
  // The platform's name and number as the game server and analytics know it.
  static std::string os();
  static int osId();
  // A stable id of this machine; "" when there is none.
  static std::string deviceUniqueId();
  static std::string deviceName();
  static std::string userAgent();
};

}  // namespace os
