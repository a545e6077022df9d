#include "engine/services/MediaCheck.h"

#include <cstring>

namespace engine::media {

namespace {

uint32_t byteAt(const std::string& bytes, size_t at) { return static_cast<unsigned char>(bytes[at]); }

uint32_t bigEndian32(const std::string& bytes, size_t at) {
  return byteAt(bytes, at) << 24 | byteAt(bytes, at + 1) << 16 | byteAt(bytes, at + 2) << 8 |
         byteAt(bytes, at + 3);
}

uint32_t littleEndian32(const std::string& bytes, size_t at) {
  return byteAt(bytes, at) | byteAt(bytes, at + 1) << 8 | byteAt(bytes, at + 2) << 16 |
         byteAt(bytes, at + 3) << 24;
}

uint32_t littleEndian16(const std::string& bytes, size_t at) {
  return byteAt(bytes, at) | byteAt(bytes, at + 1) << 8;
}

bool startsWith(const std::string& bytes, size_t at, const char* magic, size_t length) {
  return bytes.size() >= at + length && bytes.compare(at, length, magic, length) == 0;
}

bool refuse(std::string& why, const char* reason) {
  why = reason;
  return false;
}

}  // namespace

// --- pictures ------------------------------------------------------------------

bool checkPicture(const std::string& bytes, std::string& why) {
  if (!startsWith(bytes, 0, "\x89PNG\r\n\x1a\n", 8)) return refuse(why, "not a PNG picture");
  // The first chunk is the 13-byte header with the size.
  if (bytes.size() < 29 || bigEndian32(bytes, 8) != 13 || !startsWith(bytes, 12, "IHDR", 4))
    return refuse(why, "a PNG picture without its header");
  const uint32_t width = bigEndian32(bytes, 16);
  const uint32_t height = bigEndian32(bytes, 20);
  if (width == 0 || height == 0) return refuse(why, "a picture without pixels");
  if (width > kMaxPictureSide || height > kMaxPictureSide ||
      uint64_t{width} * height > kMaxPicturePixels)
    return refuse(why, "a picture larger than the game allows");
  // Every chunk within the file, up to the end chunk: the decoder would
  // otherwise read a chunk that claims a gigabyte one empty read at a time.
  bool pixels = false;
  for (size_t at = 8; at + 12 <= bytes.size();) {
    const uint32_t length = bigEndian32(bytes, at);
    if (length > bytes.size() - at - 12) break;
    if (startsWith(bytes, at + 4, "IDAT", 4)) pixels = true;
    if (startsWith(bytes, at + 4, "IEND", 4))
      return pixels || refuse(why, "a PNG picture without pixels");
    at += 12 + size_t{length};
  }
  return refuse(why, "a PNG picture cut short or with a part past its end");
}

// --- MP3 -------------------------------------------------------------------------

namespace {

struct MpegFrame {
  uint32_t header = 0;  // version, layer and rate bits: the same in every frame
  size_t length = 0;
};

// The frame whose header is at `at`; false when there is none.
bool mpegFrameAt(const std::string& bytes, size_t at, MpegFrame& frame) {
  if (at + 4 > bytes.size()) return false;
  const uint32_t h = bigEndian32(bytes, at);
  if ((h & 0xFFE00000u) != 0xFFE00000u) return false;
  const uint32_t version = (h >> 19) & 3;  // 0: 2.5, 1: reserved, 2: 2, 3: 1
  const uint32_t layer = (h >> 17) & 3;    // 1: III, 2: II, 3: I, 0: reserved
  const uint32_t rateIndex = (h >> 12) & 15;
  const uint32_t sampleIndex = (h >> 10) & 3;
  if (version == 1 || layer == 0 || rateIndex == 0 || rateIndex == 15 || sampleIndex == 3)
    return false;
  static const uint16_t kBitrates[5][15] = {
      {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},  // 1, I
      {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},     // 1, II
      {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},      // 1, III
      {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},     // 2, I
      {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},          // 2, II/III
  };
  static const uint32_t kSampleRates[3] = {44100, 48000, 32000};
  const bool mpeg1 = version == 3;
  const int table = mpeg1 ? static_cast<int>(3 - layer) : (layer == 3 ? 3 : 4);
  const uint32_t bitrate = kBitrates[table][rateIndex] * 1000u;
  const uint32_t rate = kSampleRates[sampleIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
  const uint32_t padding = (h >> 9) & 1;
  if (layer == 3) frame.length = (12 * bitrate / rate + padding) * 4;
  else if (layer == 1 && !mpeg1) frame.length = 72 * bitrate / rate + padding;
  else frame.length = 144 * bitrate / rate + padding;
  frame.header = h & 0xFFFE0C00u;
  return frame.length > 4;
}

// Where the leading ID3v2 tags end, or npos when one claims more bytes than
// the file has (the damage the mixer's own tag reader falls over).
size_t afterLeadingTags(const std::string& bytes, std::string& why) {
  auto fail = [&why](const char* reason) {
    why = reason;
    return std::string::npos;
  };
  size_t at = 0;
  for (int tags = 0; startsWith(bytes, at, "ID3", 3); ++tags) {
    if (tags == kMaxLeadingTags) return fail("a sound with too many tags");
    if (at + 10 > bytes.size()) return fail("a sound whose tag is cut off");
    const uint32_t major = byteAt(bytes, at + 3), flags = byteAt(bytes, at + 5);
    if (major < 2 || major > 4) return fail("a sound with a damaged tag");
    uint32_t size = 0;
    for (size_t i = 6; i < 10; ++i) {
      if (byteAt(bytes, at + i) & 0x80) return fail("a sound with a damaged tag");
      size = size << 7 | byteAt(bytes, at + i);
    }
    const size_t total = 10 + size_t{size} + (major == 4 && (flags & 0x10) ? 10 : 0);
    if (total > bytes.size() - at) return fail("a sound whose tag runs past its end");
    at += total;
  }
  return at;
}

// Some encoders leave padding between the tags and the first frame.
constexpr size_t kMaxGapBeforeFrames = 4096;

bool checkMp3(const std::string& bytes, std::string& playable, std::string& why) {
  const size_t start = afterLeadingTags(bytes, why);
  if (start == std::string::npos) return false;
  // The first frame is one followed by another of its kind (or the end).
  size_t at = start;
  MpegFrame first;
  for (; at < bytes.size() && at - start <= kMaxGapBeforeFrames; ++at) {
    if (!mpegFrameAt(bytes, at, first) || at + first.length > bytes.size()) continue;
    MpegFrame next;
    const size_t after = at + first.length;
    if (after == bytes.size() || (mpegFrameAt(bytes, after, next) && next.header == first.header)) break;
  }
  if (at >= bytes.size() || at - start > kMaxGapBeforeFrames) return refuse(why, "not a sound the game plays");
  // Whole frames of the same kind, up to the first thing that is not one.
  std::string frames;
  frames.reserve(bytes.size() - at);
  MpegFrame frame;
  while (mpegFrameAt(bytes, at, frame) && frame.header == first.header && at + frame.length <= bytes.size()) {
    frames.append(bytes, at, frame.length);
    at += frame.length;
  }
  playable = std::move(frames);
  return true;
}

// --- WAV -------------------------------------------------------------------------

bool pcmFormatFits(const std::string& bytes, size_t at, uint32_t size) {
  if (size < 16) return false;
  const uint32_t format = littleEndian16(bytes, at), channels = littleEndian16(bytes, at + 2);
  const uint32_t rate = littleEndian32(bytes, at + 4), blockAlign = littleEndian16(bytes, at + 12);
  const uint32_t bits = littleEndian16(bytes, at + 14);
  const bool knownFormat = format == 1 || (format == 3 && bits == 32);
  const bool knownBits = bits == 8 || bits == 16 || bits == 24 || bits == 32;
  return knownFormat && knownBits && channels >= 1 && channels <= kMaxSoundChannels && rate >= 1 &&
         rate <= kMaxSoundRate && blockAlign == channels * bits / 8;
}

// Rebuilt from its format and data chunks alone: the mixer never reads the
// other chunks (lists, cue points) it would otherwise parse.
bool checkWav(const std::string& bytes, std::string& playable, std::string& why) {
  if (!startsWith(bytes, 8, "WAVE", 4)) return refuse(why, "not a sound the game plays");
  size_t at = 12, formatAt = 0, dataAt = 0;
  uint32_t formatSize = 0, dataSize = 0;
  while (at + 8 <= bytes.size()) {
    const uint32_t size = littleEndian32(bytes, at + 4);
    if (size > bytes.size() - at - 8) return refuse(why, "a sound whose part runs past its end");
    if (startsWith(bytes, at, "fmt ", 4) && formatAt == 0) formatAt = at + 8, formatSize = size;
    if (startsWith(bytes, at, "data", 4) && dataAt == 0) dataAt = at + 8, dataSize = size;
    at += 8 + size_t{size} + (size & 1);
  }
  if (formatAt == 0 || dataAt == 0 || !pcmFormatFits(bytes, formatAt, formatSize))
    return refuse(why, "a sound in a format the game does not play");
  auto u32 = [](uint32_t v) {
    const char b[4] = {char(v & 0xFF), char(v >> 8 & 0xFF), char(v >> 16 & 0xFF), char(v >> 24 & 0xFF)};
    return std::string(b, 4);
  };
  std::string out = "RIFF" + u32(4 + 8 + 16 + 8 + dataSize) + "WAVE" + "fmt " + u32(16);
  out.append(bytes, formatAt, 16);
  out += "data" + u32(dataSize);
  out.append(bytes, dataAt, dataSize);
  playable = std::move(out);
  return true;
}

}  // namespace

bool checkSound(const std::string& bytes, std::string& playable, SoundKind& kind, std::string& why) {
  if (startsWith(bytes, 0, "RIFF", 4)) {
    kind = SoundKind::Wav;
    return checkWav(bytes, playable, why);
  }
  kind = SoundKind::Mp3;
  return checkMp3(bytes, playable, why);
}

}  // namespace engine::media
