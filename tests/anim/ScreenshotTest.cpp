// The standing fox of the standard artwork, drawn at a known frame by the
// surface backend, compared with a committed picture. To renew the picture
// (new art), delete it, run this test once, look at the file it writes and
// commit it if the fox looks right.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "anim/SpriteAE.h"
#include "anim/SpriteManager.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Layer.h"
#include "support/EngineTest.h"
#include "support/PictureCheck.h"
#include "support/TempDir.h"

namespace {

constexpr engine::Size kShotSize{200, 200};
constexpr int kShownFrame = 6;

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

  const std::string shot = testsupport::tempFilePath("kestrune_fox_" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(director().backend()->saveScreenshot(shot));
  testsupport::expectMatchesReference(shot, fixturesDir() + "/anim/f_dung_frame6.png", "the fox");
}

}  // namespace
