/*
 * Passes device calls on to the platform class picked at compile time, AndroidOs on Android and
 * DesktopOs elsewhere, so both must offer the static functions called here.
 */
#include "device/UtilityOs.h"

#if defined(__ANDROID__)
#include "device/AndroidOs.h"
namespace os {
using Platform = AndroidOs;
}
#else
#include "device/DesktopOs.h"
namespace os {
using Platform = DesktopOs;
}
#endif

namespace os {

std::string UtilityOs::deviceUniqueId() { return Platform::deviceUniqueId(); }
std::string UtilityOs::deviceName() { return Platform::deviceName(); }
std::string UtilityOs::userAgent() { return Platform::userAgent(); }
std::string UtilityOs::createGUID() { return Platform::createGUID(); }
// Whatever Platform returns is dropped, so the caller can't tell a refused address from an opened
// one.
void UtilityOs::openUrl(const std::string& url) { Platform::openUrl(url); }

void UtilityOs::sendEmail(const char* to, const char* subject, const char* body, const char* extra) {
  Platform::sendEmail(to, subject, body, extra);
}

void UtilityOs::sendEmail(const std::string& to, const std::string& subject,
                          const std::string& body, const char* extra) {
  Platform::sendEmail(to.c_str(), subject.c_str(), body.c_str(), extra);
}

}  // namespace os
