/*
 * Builds random UUID text from sixteen bytes of system entropy; the remaining device calls have no
 * effect on the system.
 */
#include "core/UtilityOs.h"

#include <cstdint>
#include <cstdio>
#include <random>

namespace os {

std::string UtilityOs::createGUID() {
  // random_device reads the kernel's entropy, so two processes started in
  // the same instant still get different ids.
  std::random_device entropy;
  uint8_t bytes[16];
  for (int i = 0; i < 16; i += 4) {
    uint32_t word = entropy();
    for (int k = 0; k < 4; ++k) bytes[i + k] = static_cast<uint8_t>(word >> (8 * k));
  }
  // Replaces the high half of the byte, so the third group starts with '4': 0xAB becomes 0x4B.
  bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
  // Fixes the top two bits, so the fourth group starts with 8, 9, a or b.
  bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  // 32 hex digits, 4 hyphens and the terminating null.
  char text[37];
  std::snprintf(text, sizeof text,
                "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", bytes[0],
                bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8],
                bytes[9], bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
  return text;
}

std::string UtilityOs::os() { return ""; }

std::string UtilityOs::deviceName() { return ""; }

void UtilityOs::openUrl(const std::string&) {}

void UtilityOs::sendEmail(const std::string&, const std::string&, const std::string&,
                          const char*) {}

}  // namespace os
