#pragma once
// Reading the separated numbers of a level document ("1|0|1", "2,3,0,16") in
// place, without a heap string per field. Fields are split exactly as
// Utility::split does (empty fields kept) and each is read as Utility::toInt
// reads it (atoi: leading blanks, a sign, the digits, anything after ignored).
// Separators are punctuation: never a blank, a sign or a digit.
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
    size_t at = 0;
    while (true) {
      fn(index++, readField(text, at, sep, sep));
      if (at == text.size()) return index;
      ++at;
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
    size_t fields = 0;
    readRecord(text, 0, sep, sep, out, n, &fields);
    return fields == n;
  }

  // The records of `text` split by `stop` (empty ones included, like
  // forEachField), each read in the same pass as readInts(record, sep, ..., n)
  // would: calls fn(record, values, ok) with values[0..n) valid when ok.
  template <size_t n, class Fn>
  static void forEachRecord(std::string_view text, char stop, char sep, Fn&& fn) {
    int values[n] = {};
    size_t at = 0;
    while (true) {
      size_t fields = 0;
      const size_t end = readRecord(text, at, stop, sep, values, n, &fields);
      fn(text.substr(at, end - at), static_cast<const int*>(values), fields == n);
      if (end == text.size()) return;
      at = end + 1;
    }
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
  static unsigned digit(char c) { return static_cast<unsigned char>(c) - unsigned{'0'}; }  // >= 10 when none
  static bool isDigit(char c) { return digit(c) < 10; }

  // toInt of the field from `at` up to `sep`, `stop` or the end, read in one
  // pass; `at` is left on the field's end.
  static int readField(std::string_view text, size_t& at, char stop, char sep) {
    const size_t size = text.size();
    const size_t start = at;
    size_t i = at;
    while (i < size && isBlank(text[i])) ++i;
    bool negative = false;
    if (i < size && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    size_t digits = 0;
    for (; i < size && isDigit(text[i]); ++i, ++digits) {
      if (digits == kSafeDigits) break;
      value = value * 10 + (text[i] - '0');
    }
    const bool overlong = digits == kSafeDigits && i < size && isDigit(text[i]);
    while (i < size && text[i] != sep && text[i] != stop) ++i;
    at = i;
    if (overlong) return slowToInt(text.substr(start, i - start));
    return static_cast<int>(static_cast<long>(negative ? -value : value));
  }

  // The `sep` fields of the record from `at` up to `stop` or the end (with
  // stop == sep, up to the end): as many as fit go to out[0..n), their
  // number to *fields (an empty record has none). Returns the record's end.
  static size_t readRecord(std::string_view text, size_t at, char stop, char sep, int* out, size_t n,
                           size_t* fields) {
    *fields = 0;
    if (at == text.size() || (text[at] == stop && stop != sep)) return at;
    while (true) {
      const int value = readField(text, at, stop, sep);
      if (*fields < n) out[*fields] = value;
      ++*fields;
      if (at == text.size() || text[at] != sep) return at;
      ++at;
    }
  }
  static int slowToInt(std::string_view field) { return std::atoi(std::string(field).c_str()); }
};
