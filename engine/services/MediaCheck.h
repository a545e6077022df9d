#pragma once
// Our own look at a picture or a sound before a decoding library sees it.
// What a file is comes from its bytes, never its name: only the formats the
// game ships pass (PNG pictures; MP3 and PCM WAV sounds), and only within
// the bounds below. Whatever fails is refused with a short reason.
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine::media {

// Pictures: at most this many pixels a side and in all (256 MiB decoded).
constexpr uint32_t kMaxPictureSide = 16384;
constexpr uint64_t kMaxPicturePixels = 64ull << 20;

// Sounds: WAV channels, rate and bits within what a mixer plays; at most
// this many tags in front of an MP3 stream.
constexpr int kMaxSoundChannels = 8;
constexpr uint32_t kMaxSoundRate = 192000;
constexpr int kMaxLeadingTags = 4;

enum class SoundKind { Mp3, Wav };

// True for a PNG whose header is whole, whose size is within the bounds and
// whose chunks all lie within the file, up to the end chunk.
bool checkPicture(const std::string& bytes, std::string& why);

// For a sound that passes, `playable` receives what the mixer may decode:
// an MP3 cut down to its whole MPEG frames (no tags before, between or
// after them, where the mixer's tag readers have faults), or the WAV as
// it is once its chunks were walked.
bool checkSound(const std::string& bytes, std::string& playable, SoundKind& kind,
                std::string& why);

}  // namespace engine::media
