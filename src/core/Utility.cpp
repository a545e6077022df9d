/*
 * Supplies helpers for text, numbers, time, random values and points. The list and point parsers
 * build on split(), which returns at least one field, and the formatters share formatInto(), which
 * cuts rather than grows. Bad numbers are read as far as they go, but utf8_to_utf16() throws on
 * bad input. The random helpers share the C library's lrand48 state, which seedRandom() resets.
 */
#include "core/Utility.h"

#include <sys/time.h>

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "device/UtilityOs.h"
#include "engine/scene/Node.h"

namespace quorvane {

namespace {

// bufferSize counts the terminating null and must be at least 1. vsnprintf returns the length the
// whole text would have had, so 80 bytes formatted into a size of 50 come out as 49.
std::string formatInto(size_t bufferSize, const char* fmt, va_list args) {
  std::string out(bufferSize, '\0');
  int n = std::vsnprintf(out.data(), bufferSize, fmt, args);
  if (n < 0) return {};
  out.resize(std::min(static_cast<size_t>(n), bufferSize - 1));
  return out;
}

[[noreturn]] void notUtf8() { throw std::logic_error("not a UTF-8 string"); }

}  // namespace

std::vector<std::string> Utility::split(const std::string& text, char sep) {
  std::vector<std::string> fields;
  size_t pos = 0;
  while (true) {
    size_t found = text.find(sep, pos);
    if (found == std::string::npos) {
      // What follows the last separator is a field even when empty: with ',', "a," gives "a" and
      // "", and the empty text gives one empty field.
      fields.push_back(text.substr(pos));
      return fields;
    }
    fields.push_back(text.substr(pos, found - pos));
    pos = found + 1;
  }
}

std::vector<int> Utility::split2ArrInt(const std::string& text, char sep) {
  std::vector<int> values;
  // split() would give one empty field here, which toInt() would turn into a 0.
  if (text.empty()) return values;
  for (const std::string& field : split(text, sep)) values.push_back(toInt(field));
  return values;
}

std::vector<PointF> Utility::split2ArrPoint(const std::string& text, char pointSep, char xySep) {
  std::vector<PointF> points;
  for (const std::string& piece : split(text, pointSep)) {
    std::vector<int> xy = split2ArrInt(piece, xySep);
    // A trailing pointSep makes an empty piece, which yields no ints and is dropped here. With ';'
    // and ',', "1,2;3;4,5" gives (1,2) and (4,5).
    if (xy.size() == 2) points.emplace_back(static_cast<float>(xy[0]), static_cast<float>(xy[1]));
  }
  return points;
}

PointF Utility::split2Point(const std::string& text, char sep) {
  std::vector<std::string> fields = split(text, sep);
  // fields[0] exists even for the empty text, which reads as 0. Unlike in split2ArrPoint(),
  // decimals are kept.
  float x = static_cast<float>(std::strtod(fields[0].c_str(), nullptr));
  float y = fields.size() > 1 ? static_cast<float>(std::strtod(fields[1].c_str(), nullptr)) : 0.0f;
  return {x, y};
}

std::string Utility::arr2String(const std::vector<int>& values, char sep) {
  std::string out;
  for (size_t i = 0; i < values.size(); ++i) {
    if (i > 0) out += sep;
    out += toString(values[i]);
  }
  return out;
}

std::string Utility::arr2String(const std::vector<std::string>& values, char sep) {
  std::string out;
  for (size_t i = 0; i < values.size(); ++i) {
    if (i > 0) out += sep;
    // An element and its separator share one 253-byte format buffer.
    out += formatString("%s", values[i].c_str()).substr(0, 252);
  }
  return out;
}

std::string Utility::formatShortString(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::string out = formatInto(50, fmt, args);
  va_end(args);
  return out;
}

std::string Utility::formatString(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::string out = formatInto(254, fmt, args);
  va_end(args);
  return out;
}

std::string Utility::formatLongString(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::string out = formatInto(10000, fmt, args);
  va_end(args);
  return out;
}

std::string Utility::toString(int value) { return formatShortString("%d", value); }

std::string Utility::toString(float value) {
  char buffer[20];
  int n = std::snprintf(buffer, sizeof buffer, "%f", static_cast<double>(value));
  if (n < 0) return {};
  // snprintf reports the uncut length, so n can exceed the buffer: 1e20f needs 28 bytes and keeps
  // 19.
  return std::string(buffer, std::min(static_cast<size_t>(n), sizeof buffer - 1));
}

// atoi stops at the first character it cannot use: "12px" gives 12 and "px" gives 0.
int Utility::toInt(const std::string& text) { return std::atoi(text.c_str()); }

float Utility::toFloat(const std::string& text) {
  return static_cast<float>(std::strtod(text.c_str(), nullptr));
}

float Utility::abs(float x) { return x >= 0 ? x : -x; }

int Utility::round(float x) {
  // In double: a float sum would itself round, e.g. 0.49999997f + 0.5f == 1.
  const double v = x;
  // The cast truncates toward zero, so half a unit is added outward first: 2.5 gives 3 and -2.5
  // gives -3. NaN fails both tests and gives 0.
  if (v > 0) return static_cast<int>(v + 0.5);
  if (v < 0) return static_cast<int>(v - 0.5);
  return 0;
}

std::string Utility::toUpper(const std::string& text) {
  std::string out = text;
  for (char& c : out) {
    auto byte = static_cast<unsigned char>(c);
    // Bytes from 0x80 up are left alone, so UTF-8 sequences stay whole.
    if (byte < 0x80) c = static_cast<char>(std::toupper(byte));
  }
  return out;
}

std::string Utility::ltrim(const std::string& text) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return text;  // all spaces: unchanged
  return text.substr(first);
}

std::string Utility::rtrim(const std::string& text) {
  size_t last = text.find_last_not_of(' ');
  if (last == std::string::npos) return text;
  return text.substr(0, last + 1);
}

std::string Utility::trim(const std::string& text) { return ltrim(rtrim(text)); }

std::wstring Utility::str2wstr(const std::string& text) {
  std::wstring out;
  out.reserve(text.size());
  // Byte 0xE9 is sign-extended to 0xFFFFFFE9 where wchar_t has 32 bits; wstr2str() keeps the low
  // eight bits and gets 0xE9 back.
  for (char c : text) out.push_back(static_cast<wchar_t>(static_cast<signed char>(c)));
  return out;
}

std::string Utility::wstr2str(const std::wstring& text) {
  std::string out;
  out.reserve(text.size());
  for (wchar_t c : text) out.push_back(static_cast<char>(static_cast<unsigned>(c) & 0xFF));
  return out;
}

std::wstring Utility::utf8_to_utf16(const std::string& text) {
  std::wstring out;
  size_t i = 0;
  while (i < text.size()) {
    auto lead = static_cast<unsigned char>(text[i++]);
    unsigned value;
    int continuations;
    if (lead < 0x80) {
      value = lead;
      continuations = 0;
    } else if (lead < 0xC0) {
      notUtf8();
    } else if (lead < 0xE0) {
      value = lead & 0x1F;
      continuations = 1;
    } else if (lead < 0xF0) {
      value = lead & 0x0F;
      continuations = 2;
    } else if (lead < 0xF8) {
      value = lead & 0x07;
      continuations = 3;
    } else {
      notUtf8();
    }
    for (int k = 0; k < continuations; ++k) {
      if (i >= text.size()) notUtf8();
      auto next = static_cast<unsigned char>(text[i++]);
      if ((next & 0xC0) != 0x80) notUtf8();
      // Each continuation byte adds six bits: E2 82 AC builds 0x2, then 0x82, then 0x20AC.
      value = (value << 6) | (next & 0x3F);
    }
    if ((value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) notUtf8();
    if (value <= 0xFFFF) {
      out.push_back(static_cast<wchar_t>(value));
    } else {
      out.push_back(static_cast<wchar_t>(0xD800 + ((value - 0x10000) >> 10)));
      // Subtracting 0x10000 does not change the low ten bits, so value is masked directly: 0x1F600
      // gives 0xD83D, then 0xDE00.
      out.push_back(static_cast<wchar_t>(0xDC00 + (value & 0x3FF)));
    }
  }
  return out;
}

std::string Utility::urlChar2Hex(unsigned char byte) {
  static const char kDigits[] = "0123456789abcdef";
  return {kDigits[byte >> 4], kDigits[byte & 0x0F]};
}

std::string Utility::urlEncode(const std::string& text) {
  std::string out;
  out.reserve(text.size() * 3);
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    // The marks '-', '_' and '.' are escaped too: "a-b c" becomes "a%2db%20c".
    bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                 (byte >= '0' && byte <= '9') || byte == '!' || byte == '\'' || byte == '(' ||
                 byte == ')' || byte == '*' || byte == '~';
    if (plain) {
      out.push_back(c);
    } else {
      out.push_back('%');
      out += urlChar2Hex(byte);
    }
  }
  return out;
}

std::tm Utility::getCurrentTime() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

double Utility::getTimeTick() {
  timeval tv{};
  gettimeofday(&tv, nullptr);
  // Seconds by the wall clock, so the difference of two readings shifts if the clock is set
  // between them.
  return static_cast<double>(tv.tv_sec) + static_cast<double>(tv.tv_usec) * 1e-6;
}

// lrand48 is never negative, so a positive n keeps the remainder in range; n must not be 0.
long Utility::random(long n) { return lrand48() % n; }

// b must be greater than a: random(5, 8) adds 0 to 2 and gives 5 to 7.
long Utility::random(long a, long b) { return a + lrand48() % (b - a); }

void Utility::seedRandom(long seed) { srand48(seed); }

std::string Utility::createGUID() { return os::UtilityOs::createGUID(); }

float Utility::multiplyScalar(PointF p, PointF q) { return p.x * q.x + p.y * q.y; }

PointF Utility::ccpCenter(SizeF size) { return {size.width * 0.5f, size.height * 0.5f}; }

PointF Utility::convertPoint(const engine::Node* fromNode, const engine::Node* toNode, PointF p) {
  // Goes by way of world coordinates; both nodes are dereferenced, so neither may be null.
  return toNode->toLocal(fromNode->toWorld(p));
}

}  // namespace quorvane
