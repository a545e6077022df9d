// The standing fox of the standard artwork, drawn at a known frame by the
// surface backend, compared with a committed picture. To renew the picture
// (new art), delete it, run this test once, look at the file it writes and
// commit it if the fox looks right.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "anim/SpriteAE.h"
#include "anim/SpriteManager.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Layer.h"
#include "support/EngineTest.h"

namespace {

constexpr engine::Size kShotSize{200, 200};
constexpr int kShownFrame = 6;
constexpr int kChannelTolerance = 8;
constexpr double kAllowedDifferentPixels = 0.005;

struct Pixels {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
};

bool readPng(const std::string& path, Pixels& out) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) return false;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return false;
  out.width = rgba->w;
  out.height = rgba->h;
  out.rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
  for (int y = 0; y < rgba->h; ++y) {
    const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
    std::copy(row, row + rgba->w * 4, out.rgba.begin() + static_cast<long>(y) * rgba->w * 4);
  }
  SDL_FreeSurface(rgba);
  return true;
}

size_t differentPixels(const Pixels& a, const Pixels& b) {
  size_t count = 0;
  for (size_t i = 0; i + 3 < a.rgba.size(); i += 4) {
    for (size_t c = 0; c < 4; ++c) {
      if (std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])) > kChannelTolerance) {
        ++count;
        break;
      }
    }
  }
  return count;
}

class FoxPicture : public EngineTest {
 public:
  FoxPicture() : EngineTest(EngineBackend::None) {}
};

TEST_F(FoxPicture, StandingFoxAtAKnownFrameMatchesTheReference) {
  auto backend = engine::makeSurfaceBackend(kShotSize);
  ASSERT_TRUE(backend);
  director().setBackend(std::move(backend));
  useAssets();
  ASSERT_TRUE(engine::SpriteFrameCache::get().addSheet("480x800/actors.plist"));
  ASSERT_TRUE(engine::SpriteFrameCache::get().addSheet("480x800/sprite.plist"));

  quorvane::SpriteManager cache;
  ASSERT_TRUE(cache.loadAEAnime({180, 180}, "480x800/f_dung.aep.sprite", 1, true, 0.5f));
  engine::Scene* scene = startScene();
  scene->add(engine::ColorLayer::create({90, 140, 70, 255}));
  quorvane::SpriteAE* fox = cache.createSpriteAE("480x800/f_dung.aep.sprite");
  ASSERT_NE(fox, nullptr);
  fox->setPosition(kShotSize.width / 2, kShotSize.height / 2);
  scene->add(fox);
  ASSERT_TRUE(fox->setFrame(kShownFrame));
  step();  // stopped: the frame stays as set

  const std::filesystem::path shot =
      std::filesystem::temp_directory_path() / ("kestrune_fox_" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(director().backend()->saveScreenshot(shot.string()));
  const std::string reference = fixturesDir() + "/anim/f_dung_frame6.png";
  Pixels actual, expected;
  ASSERT_TRUE(readPng(shot.string(), actual));
  if (!readPng(reference, expected)) {
    std::error_code failed;
    std::filesystem::copy_file(shot, reference, failed);
    FAIL() << "no reference picture yet; wrote " << reference << " - look at it and commit it";
  }
  ASSERT_EQ(actual.width, expected.width);
  ASSERT_EQ(actual.height, expected.height);
  const size_t differ = differentPixels(actual, expected);
  const double share = double(differ) / double(actual.width * actual.height);
  EXPECT_LE(share, kAllowedDifferentPixels) << differ << " pixels differ; this run's picture is " << shot;
  std::error_code ignored;
  if (share <= kAllowedDifferentPixels) std::filesystem::remove(shot, ignored);
}

}  // namespace
