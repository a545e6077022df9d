// MD5 (RFC 1321) and SHA-1 (RFC 3174) for the browser build, which signs
// analytics events without OpenSSL.
#include <openssl/evp.h>

#include <cstdint>
#include <cstring>
#include <vector>

// Supplies the few OpenSSL digest calls declared in evp.h, computing the hashes here. EVP_md5 and
// EVP_sha1 hand out constant descriptors, and EVP_Digest picks the algorithm by the descriptor's
// kind. Both algorithms take a padded copy of the whole message, run it block by block through
// their chaining words and write those out as bytes; they differ in byte order, little-endian for
// MD5 and big-endian for SHA-1. No state is kept between calls.
struct evp_md_st {
  int kind;  // 0 = MD5, 1 = SHA-1
};

namespace {

// n must stay within 1 to 31: with 0 the right shift would be by 32, which is undefined for a
// 32-bit value. The callers here use 1 to 30.
uint32_t rotl(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// The message padded to whole 64-byte blocks, its bit length at the end in
// the digest's byte order.
std::vector<unsigned char> padded(const unsigned char* data, std::size_t count, bool bigEndian) {
  std::vector<unsigned char> m(data, data + count);
  // The marker byte is added even when the message already fills a block. 55 bytes become 56 and
  // need no zeros, giving 64 in all; 56 bytes become 57, are filled up to 120 and end as 128.
  m.push_back(0x80);
  while (m.size() % 64 != 56) m.push_back(0);
  const uint64_t bits = static_cast<uint64_t>(count) * 8;
  // For a 3-byte message the length is 24 bits: little-endian writes 18 first and then seven zero
  // bytes, big-endian writes the seven zeros first.
  for (int i = 0; i < 8; ++i) m.push_back(static_cast<unsigned char>(bits >> (8 * (bigEndian ? 7 - i : i))));
  return m;
}

void md5(const unsigned char* data, std::size_t count, unsigned char* out) {
  static const uint32_t k[64] = {
      0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
      0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
      0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
      0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
      0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
      0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
      0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
      0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
  static const int r[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                            5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                            4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                            6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
  uint32_t h[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
  const std::vector<unsigned char> m = padded(data, count, false);
  for (std::size_t block = 0; block < m.size(); block += 64) {
    uint32_t w[16];
    for (int i = 0; i < 16; ++i) {
      const unsigned char* p = &m[block + 4 * i];
      // Built by shifts and not by a cast, so the result depends neither on the host's byte order
      // nor on alignment.
      w[i] = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }
    uint32_t a = h[0], b = h[1], c = h[2], d = h[3];
    for (int i = 0; i < 64; ++i) {
      uint32_t f;
      int g;
      // g picks the message word. Each group of 16 steps uses every word once, in its own order:
      // steps 16, 17, 18 take words 1, 6, 11, and steps 32, 33 take 5 and 8.
      if (i < 16) { f = (b & c) | (~b & d); g = i; }
      else if (i < 32) { f = (d & b) | (~d & c); g = (5 * i + 1) % 16; }
      else if (i < 48) { f = b ^ c ^ d; g = (3 * i + 5) % 16; }
      else { f = c ^ (b | ~d); g = (7 * i) % 16; }
      // The order matters: d is saved before it is overwritten, and b is updated while a still
      // holds its old value. f was computed from the old b, c and d.
      const uint32_t next = d;
      d = c;
      c = b;
      b = b + rotl(a + f + k[i] + w[g], r[i]);
      a = next;
    }
    // Added to the chaining words, not assigned, and wrapping modulo 2^32, as the algorithm
    // requires.
    h[0] += a; h[1] += b; h[2] += c; h[3] += d;
  }
  // Low byte of each word first: out[5] is h[1] shifted right by 8.
  for (int i = 0; i < 16; ++i) out[i] = static_cast<unsigned char>(h[i / 4] >> (8 * (i % 4)));
}

void sha1(const unsigned char* data, std::size_t count, unsigned char* out) {
  uint32_t h[5] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476, 0xc3d2e1f0};
  const std::vector<unsigned char> m = padded(data, count, true);
  for (std::size_t block = 0; block < m.size(); block += 64) {
    uint32_t w[80];
    for (int i = 0; i < 16; ++i) {
      const unsigned char* p = &m[block + 4 * i];
      w[i] = uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
    }
    // Stretches the 16 message words to 80, each from earlier ones only: w[16] comes from w[13],
    // w[8], w[2] and w[0]. The loop must therefore run upwards.
    for (int i = 16; i < 80; ++i) w[i] = rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
    for (int i = 0; i < 80; ++i) {
      uint32_t f, k;
      if (i < 20) { f = (b & c) | (~b & d); k = 0x5a827999; }
      else if (i < 40) { f = b ^ c ^ d; k = 0x6ed9eba1; }
      else if (i < 60) { f = (b & c) | (b & d) | (c & d); k = 0x8f1bbcdc; }
      else { f = b ^ c ^ d; k = 0xca62c1d6; }
      // Taken from all five old values before the shift along the variables below, which runs from
      // e back to a so that none is lost.
      const uint32_t t = rotl(a, 5) + f + e + k + w[i];
      e = d; d = c; c = rotl(b, 30); b = a; a = t;
    }
    h[0] += a; h[1] += b; h[2] += c; h[3] += d; h[4] += e;
  }
  // High byte of each word first: out[0] is h[0] shifted right by 24, out[3] its lowest byte.
  for (int i = 0; i < 20; ++i) out[i] = static_cast<unsigned char>(h[i / 4] >> (8 * (3 - i % 4)));
}

const evp_md_st kMd5{0};
const evp_md_st kSha1{1};

}  // namespace

const EVP_MD* EVP_md5() { return &kMd5; }
const EVP_MD* EVP_sha1() { return &kSha1; }

// Returns 1 on success and 0 for a null type or output, following OpenSSL's convention. `md` must
// have room for 16 bytes with MD5 or 20 with SHA-1; `size` may be null.
int EVP_Digest(const void* data, std::size_t count, unsigned char* md, unsigned int* size,
               const EVP_MD* type, ENGINE*) {
  if (!type || !md) return 0;
  const auto* bytes = static_cast<const unsigned char*>(data);
  if (type->kind == 0) md5(bytes, count, md);
  else sha1(bytes, count, md);
  if (size) *size = type->kind == 0 ? 16 : 20;
  return 1;
}
