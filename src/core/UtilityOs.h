#pragma once
// The device layer. On the desktop it answers from the operating system;
// the rest of the device bridge arrives with its own issue.
#include <string>

namespace os {

class UtilityOs {
 public:
  // A fresh random (version 4) UUID, lower-case, with hyphens.
  static std::string createGUID();
  static std::string os();
  static std::string deviceName();
  // Pages and mail leave the game; without a device bridge they go nowhere.
  static void openUrl(const std::string& url);
  static void sendEmail(const std::string& to, const std::string& subject,
                        const std::string& body, const char* extra);
};

}  // namespace os
