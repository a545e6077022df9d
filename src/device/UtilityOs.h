#pragma once
// The device layer the game calls. The game server and analytics know the
// game as its Android build, so os() and osId() name that platform on every
// build. The rest forwards to os::AndroidOs on a device and to os::DesktopOs
// elsewhere. Main thread.
#include <string>

namespace os {

class UtilityOs {
 public:
  static constexpr int kAndroidOsId = 4;

  static std::string os() { return "android"; }
  static int osId() { return kAndroidOsId; }

  // The same on every launch; "" when it cannot be had.
  static std::string deviceUniqueId();
  static std::string deviceName();
  static std::string userAgent();
  // A fresh random (version 4) UUID, lower-case, with hyphens; "" on failure.
  static std::string createGUID();
  static void openUrl(const std::string& url);
  // A null text is sent as the empty text.
  static void sendEmail(const char* to, const char* subject, const char* body,
                        const char* extra = nullptr);
  static void sendEmail(const std::string& to, const std::string& subject, const std::string& body,
                        const char* extra = nullptr);
};

}  // namespace os
