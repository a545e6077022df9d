/*
 * Decodes image files into tightly packed RGBA bytes and turns the difference between a screenshot
 * and its reference into gtest failures. expectMatchesReference reads both files through
 * readPicture, checks that their sizes agree, then judges the share of differing pixels that
 * comparePictures counts. The size check has to come first, because the comparison itself stops at
 * the end of the shorter buffer.
 */
#include "support/PictureCheck.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "support/TempDir.h"

namespace testsupport {

bool readPicture(const std::string& path, Picture& out) {
  SDL_Surface* raw = IMG_Load(path.c_str());
  if (!raw) return false;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  if (!s) return false;
  out.width = s->w;
  out.height = s->h;
  out.rgba.resize(static_cast<size_t>(4 * s->w * s->h));
  // Rows are copied one by one because the surface's pitch may be wider than 4 * width bytes,
  // while rgba has no padding.
  for (int y = 0; y < s->h; ++y)
    std::memcpy(&out.rgba[static_cast<size_t>(4 * y * s->w)],
                static_cast<uint8_t*>(s->pixels) + y * s->pitch, static_cast<size_t>(4 * s->w));
  SDL_FreeSurface(s);
  return true;
}

PictureDifference comparePictures(const Picture& a, const Picture& b, int channelTolerance) {
  PictureDifference d;
  const size_t bytes = std::min(a.rgba.size(), b.rgba.size());
  for (size_t i = 0; i + 3 < bytes; i += 4) {
    // A pixel counts once however many channels are off: differences of 3, 9, 0 and 0 give 9,
    // which is over a tolerance of 8.
    int worst = 0;
    for (size_t c = 0; c < 4; ++c) worst = std::max(worst, std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])));
    if (worst > channelTolerance) ++d.pixels;
    d.worst = std::max(d.worst, worst);
  }
  return d;
}

void expectMatchesReference(const std::string& shot, const std::string& reference,
                            const std::string& shows) {
  Picture actual, expected;
  ASSERT_TRUE(readPicture(shot, actual)) << "no screenshot at " << shot;
  if (!readPicture(reference, expected)) {
    std::ofstream(reference, std::ios::binary) << readFile(shot);
    FAIL() << "no reference picture yet; wrote " << reference << " - look at it, and commit it if it shows "
           << shows << " correctly";
  }
  ASSERT_EQ(actual.width, expected.width);
  ASSERT_EQ(actual.height, expected.height);
  const PictureDifference d = comparePictures(actual, expected);
  // An 800 x 480 picture has 384000 pixels, so a share of 0.005 lets 1920 of them differ.
  const double share = double(d.pixels) / double(actual.width * actual.height);
  if (share > kAllowedDifferentPixels) {
    ADD_FAILURE() << d.pixels << " pixels differ (worst channel by " << d.worst
                  << "); this run's picture is " << shot;
  } else {
    std::remove(shot.c_str());
  }
}

}  // namespace testsupport
