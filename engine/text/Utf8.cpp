/*
 * Converts between UTF-8 bytes and code points, putting U+FFFD in place of what is not valid.
 * Decoding, counting and removing the last character all step through decodeOne(), so they agree
 * on where each character starts, even in broken text.
 */
#include "engine/text/Utf8.h"

namespace engine {
namespace {

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Decodes one code point at text[i]; returns how many bytes it used (>= 1).
size_t decodeOne(const std::string& text, size_t i, char32_t& cp) {
  const unsigned char c = static_cast<unsigned char>(text[i]);
  size_t need = 0;
  char32_t value = 0;
  char32_t minimum = 0;
  // The lead byte gives the number of bytes to follow, and minimum is the smallest value that
  // needs that length. C3 A9 has one to follow and yields 0xE9.
  if (c < 0x80) {
    cp = c;
    return 1;
  } else if ((c & 0xE0) == 0xC0) {
    need = 1; value = c & 0x1F; minimum = 0x80;
  } else if ((c & 0xF0) == 0xE0) {
    need = 2; value = c & 0x0F; minimum = 0x800;
  } else if ((c & 0xF8) == 0xF0) {
    need = 3; value = c & 0x07; minimum = 0x10000;
  } else {
    cp = kReplacementChar;
    return 1;
  }
  // i + need is the index of the last byte, so it must stay below the size.
  if (i + need >= text.size()) {  // the sequence is cut short
    cp = kReplacementChar;
    return 1;
  }
  for (size_t k = 1; k <= need; ++k) {
    const unsigned char d = static_cast<unsigned char>(text[i + k]);
    // Only the lead byte is used up, so a good character after it survives: E4 41 42 gives U+FFFD,
    // "A", "B".
    if (!isContinuation(d)) {
      cp = kReplacementChar;
      return 1;
    }
    value = (value << 6) | (d & 0x3F);
  }
  // Overlong forms, surrogates and values past Unicode are not characters.
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    cp = kReplacementChar;
    // The sequence is well formed but its value is not allowed, so it goes as a whole: C0 80 gives
    // one U+FFFD.
    return need + 1;
  }
  cp = value;
  return need + 1;
}

}  // namespace

std::u32string decodeUtf8(const std::string& text) {
  std::u32string out;
  // A code point takes at least one byte, so the byte count is enough room.
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    i += decodeOne(text, i, cp);
    out.push_back(cp);
  }
  return out;
}

void appendUtf8(std::string& out, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacementChar;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    // U+20AC is split into 4, 6 and 6 bits here and becomes E2 82 AC.
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string encodeUtf8(const std::u32string& text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t cp : text) appendUtf8(out, cp);
  return out;
}

size_t utf8Length(const std::string& text) {
  size_t count = 0;
  for (size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    i += decodeOne(text, i, cp);
    ++count;
  }
  return count;
}

bool popLastUtf8Char(std::string& text) {
  if (text.empty()) return false;
  // Walk forward so that a broken tail is removed one bad byte at a time,
  // exactly as it was counted.
  size_t last = 0;
  for (size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    last = i;
    i += decodeOne(text, i, cp);
  }
  // last is where the final character starts: for "a" followed by C3 A9 it is 1, which leaves "a".
  text.erase(last);
  return true;
}

}  // namespace engine
