#pragma once
// Reading the separated numbers of a level document ("1|0|1", "2,3,0,16") in
// place, without a heap string per field. Fields are split exactly as
// Utility::split does (empty fields kept) and each is read as Utility::toInt
// reads it (atoi: leading blanks, a sign, the digits, anything after ignored).
#include <climits>
#include <cstdlib>
#include <string>
#include <string_view>

struct LevelFields {
  // atoi of one field. Over-long numbers go through strtol like atoi does.
  static int toInt(std::string_view field) {
    size_t i = 0;
    while (i < field.size() && isBlank(field[i])) ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
    long long value = 0;
    size_t digits = 0;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i, ++digits) {
      if (digits == kSafeDigits) return slowToInt(field);
      value = value * 10 + (field[i] - '0');
    }
    return static_cast<int>(static_cast<long>(negative ? -value : value));
  }

  // Calls fn(index, value) for every field of `text`; the empty text has no
  // fields. Returns the number of fields.
  template <class Fn>
  static size_t forEachInt(std::string_view text, char sep, Fn&& fn) {
    if (text.empty()) return 0;
    size_t index = 0;
    size_t start = 0;
    while (true) {
      const size_t end = next(text, sep, start);
      fn(index++, toInt(text.substr(start, end - start)));
      if (end == text.size()) return index;
      start = end + 1;
    }
  }

  // How many fields forEachInt would visit.
  static size_t count(std::string_view text, char sep) {
    if (text.empty()) return 0;
    size_t n = 1;
    for (char c : text) n += c == sep ? 1 : 0;
    return n;
  }

  // Exactly `n` fields into out[0..n); false (out unspecified) otherwise.
  static bool readInts(std::string_view text, char sep, int* out, size_t n) {
    if (count(text, sep) != n) return false;
    forEachInt(text, sep, [out](size_t i, int v) { out[i] = v; });
    return true;
  }

  // Calls fn(field) for every field, empty ones included (like split).
  template <class Fn>
  static void forEachField(std::string_view text, char sep, Fn&& fn) {
    size_t start = 0;
    while (true) {
      const size_t end = next(text, sep, start);
      fn(text.substr(start, end - start));
      if (end == text.size()) return;
      start = end + 1;
    }
  }

 private:
  // Where the field starting at `start` ends. Fields are a few bytes long, so
  // a plain loop beats a library search call per field.
  static size_t next(std::string_view text, char sep, size_t start) {
    while (start < text.size() && text[start] != sep) ++start;
    return start;
  }
  static constexpr size_t kSafeDigits = 18;  // fits a long long with room to spare
  static bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
  static int slowToInt(std::string_view field) { return std::atoi(std::string(field).c_str()); }
};
