#pragma once
// Pictures read back from PNG files, and the check of a screenshot against a
// committed reference picture with a small tolerance for the renderer's
// rounding.
//
// To renew a reference picture, delete it and run the test once: the check
// writes this run's picture in its place and fails, asking you to look at it
// and commit it if it is right.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace testsupport {

// A channel may be off by this much before its pixel counts as different...
inline constexpr int kChannelTolerance = 8;
// ...and this share of all pixels may differ.
inline constexpr double kAllowedDifferentPixels = 0.005;

// RGBA bytes, rows top first as stored in the file.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  engine::Color4 at(int x, int y) const {
    const uint8_t* p = &rgba[static_cast<size_t>(4 * (y * width + x))];
    return {p[0], p[1], p[2], p[3]};
  }
  // Our y-up window coordinates.
  engine::Color4 atWindow(int x, int yUp) const { return at(x, height - 1 - yUp); }
};

// False (and `out` unspecified) when the file is missing or not a picture.
bool readPicture(const std::string& path, Picture& out);

struct PictureDifference {
  size_t pixels = 0;  // pixels with a channel off by more than the tolerance
  int worst = 0;      // the largest difference of any channel
};

// Two pictures of the same size, pixel by pixel.
PictureDifference comparePictures(const Picture& a, const Picture& b,
                                  int channelTolerance = kChannelTolerance);

// Adds a test failure unless the screenshot at `shot` matches `reference`
// within the tolerances. A missing reference is written from the shot (and
// fails); `shows` says what a correct picture shows, for that message. The
// shot is removed when it matches and kept, and named, when it does not.
void expectMatchesReference(const std::string& shot, const std::string& reference,
                            const std::string& shows);

}  // namespace testsupport
