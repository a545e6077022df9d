#pragma once
// The device layer on a desktop machine.
// - The device id is a random UUID made on the first launch and kept in the
//   data folder ("device-id"); nothing is read from the hardware.
// - Addresses open with the desktop's opener (xdg-open unless told
//   otherwise), started directly with an argument vector, never through a
//   shell. Only http, https and mailto addresses are opened.
// Main thread.
#include <sys/types.h>

#include <string>
#include <vector>

namespace os {

class DesktopOs {
 public:
  static constexpr const char* kDeviceIdFile = "device-id";
  static constexpr size_t kMaxUrlLength = 8192;

  // Where the device id lives; "" (the default) means the save file's folder.
  static void setDataFolder(const std::string& folder);
  static std::string dataFolder();

  static std::string deviceUniqueId();
  static std::string deviceName();
  static std::string userAgent();
  static std::string createGUID();
  // False when the address is refused or the opener could not be started.
  static bool openUrl(const std::string& url);
  // Opens a mailto address; the desktop composer has no field for `extra`.
  static bool sendEmail(const char* to, const char* subject, const char* body, const char* extra);

  // http://, https:// or mailto:, no leading dash, no spaces or control
  // bytes, at most kMaxUrlLength bytes.
  static bool isOpenableUrl(const std::string& url);
  // "mailto:" with the address and the fields percent-encoded.
  static std::string mailtoUrl(const std::string& to, const std::string& subject,
                               const std::string& body);

  // The opener and its leading arguments; the address goes last. An empty
  // list restores xdg-open.
  static void setOpener(std::vector<std::string> command);
  // Waits for every opener started so far to exit.
  static void waitOpeners();
};

}  // namespace os
