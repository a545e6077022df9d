/*
 * Supplies the default pack and the shared URL formatter, which measures the text first and then
 * prints it into a buffer of that size.
 */
#include "online/PackageBase.h"

#include <cstdarg>
#include <cstdio>

PackageBase* PackageBase::create() { return engine::makeRef<PackageBase>(); }

std::string PackageBase::formatUrl(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  va_list again;
  // The measuring pass uses up args, so the printing pass needs its own copy.
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, fmt, args);
  va_end(args);
  std::string text;
  if (length > 0) {
    // One extra place holds the terminator: a length of 5 gives a buffer of 6, cut back to 5
    // afterwards. A zero or negative length yields an empty text.
    text.resize(static_cast<size_t>(length) + 1);
    std::vsnprintf(text.data(), text.size(), fmt, again);
    text.resize(static_cast<size_t>(length));
  }
  va_end(again);
  return text;
}
