#pragma once
// Small UTF-8 helpers for labels and text fields. Bad bytes never throw: each
// one decodes to U+FFFD.
#include <cstddef>
#include <string>

namespace engine {

inline constexpr char32_t kReplacementChar = 0xFFFD;

std::u32string decodeUtf8(const std::string& text);
void appendUtf8(std::string& out, char32_t cp);
std::string encodeUtf8(const std::u32string& text);
// Number of code points (bad bytes count one each).
size_t utf8Length(const std::string& text);
// Removes the last code point (a whole multi-byte sequence); false when empty.
bool popLastUtf8Char(std::string& text);

}  // namespace engine
