#pragma once
// Scrambles the settings record so that it is not plain text on disk. Each
// byte becomes four characters of CODE; the position mixes into the top bits
// of every index, so equal bytes look different along the text.
#include <string>

namespace quorvane {

class Crypto {
 public:
  static const char CODE[65];  // 64 distinct characters

  static std::string encrypt(int position, unsigned char byte);
  static std::string encrypt(const std::string& text);
  // A character outside CODE counts as index 15.
  static int decrypt(char c0, char c1, char c2, char c3);
  // A trailing group of fewer than four characters is ignored.
  static std::string decrypt(const std::string& text);
};

}  // namespace quorvane
