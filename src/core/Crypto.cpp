/*
 * Turns each byte into four CODE characters and back; the low four bits of each index carry one
 * nibble, lowest first, and decoding drops the bits above, so it needs no position.
 */
#include "core/Crypto.h"

#include <cstring>

namespace quorvane {

const char Crypto::CODE[65] = "pkceEK-8jbCiYudR9ISqnNoZ42g0fGl6hyPAUM1vLF5xWaDHmT_sOBV73wtXJzQr";

namespace {

int indexOf(char c) {
  // strchr would match the terminator for a zero character, so that case is sent to 15 first.
  const char* at = c ? std::strchr(Crypto::CODE, c) : nullptr;
  return at ? static_cast<int>(at - Crypto::CODE) : 15;
}

}  // namespace

std::string Crypto::encrypt(int position, unsigned char byte) {
  const int b = static_cast<signed char>(byte);
  const int s = position + b;
  std::string out(4, ' ');
  // Byte 65 at position 0 gives indices 17, 36, 48, 0; their low nibbles 1, 4, 0, 0 read back as 1
  // + 16 * 4 = 65.
  for (int k = 0; k < 4; ++k) out[k] = CODE[(((s + k) * 16) | (b >> (4 * k))) & 63];
  return out;
}

std::string Crypto::encrypt(const std::string& text) {
  std::string out;
  out.reserve(text.size() * 4);
  for (size_t i = 0; i < text.size(); ++i) {
    out += encrypt(static_cast<int>(i), static_cast<unsigned char>(text[i]));
  }
  return out;
}

int Crypto::decrypt(char c0, char c1, char c2, char c3) {
  return (indexOf(c0) & 15) + 16 * (indexOf(c1) & 15) + 256 * (indexOf(c2) & 15) +
         4096 * (indexOf(c3) & 15);
}

std::string Crypto::decrypt(const std::string& text) {
  std::string out;
  out.reserve(text.size() / 4);
  for (size_t i = 0; i + 4 <= text.size(); i += 4) {
    // Bytes from 128 up were sign-extended, so their two upper nibbles come back as 15; the mask
    // removes them.
    out.push_back(static_cast<char>(decrypt(text[i], text[i + 1], text[i + 2], text[i + 3]) & 0xFF));
  }
  return out;
}

}  // namespace quorvane
