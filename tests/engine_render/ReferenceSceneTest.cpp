// One small scene rendered on the surface backend and compared with a
// committed picture. To renew the picture, delete it, run this test once,
// look at the new file and commit it if it shows what the scene describes.
#include "RenderFixtures.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace engine;
using namespace rendertest;

namespace {

Sprite* addSprite(Node* parent, const char* frame, Vec2 at, float sx, float sy) {
  Sprite* s = Sprite::createWithFrameName(frame);
  if (!s) return nullptr;
  s->setPosition(at);
  s->setScale(sx, sy);
  parent->add(s);
  return s;
}

// Background, upright / turned / mirrored / rotated-and-tinted sprites, a
// polygon, and a clipping node cutting a sprite and a polygon.
bool buildScene(Scene* scene) {
  scene->add(ColorLayer::create({40, 60, 90, 255}));
  bool ok = addSprite(scene, "flag.png", {50, 150}, 12, 12) &&
            addSprite(scene, "flag_turned.png", {120, 150}, 12, 12) &&
            addSprite(scene, "flag.png", {190, 150}, -12, 12);
  Sprite* spun = addSprite(scene, "flag.png", {265, 145}, 10, 10);
  if (!ok || !spun) return false;
  spun->setRotation(30);
  spun->setColor({255, 128, 128});
  spun->setOpacity(200);

  DrawNode* pentagon = DrawNode::create();
  pentagon->drawPolygon({{0, 0}, {60, 0}, {75, 40}, {30, 70}, {-15, 40}}, {80, 220, 120, 180});
  pentagon->setPosition(30, 20);
  scene->add(pentagon);

  DrawNode* stencil = DrawNode::create();
  stencil->drawRect({0, 0}, {140, 60}, {255, 255, 255, 255});
  ClippingNode* clip = ClippingNode::create(stencil);
  clip->setPosition(160, 20);
  scene->add(clip);
  Sprite* big = addSprite(clip, "trimmed.png", {20, 30}, 20, 20);
  DrawNode* band = DrawNode::create();
  band->drawPolygon({{-40, 10}, {200, 30}, {200, 50}, {-40, 30}}, {250, 200, 40, 255});
  clip->add(band);
  return big != nullptr;
}

}  // namespace

class ReferenceScene : public RenderTest {
 protected:
  // The sheet, the scene and one frame on whatever backend is installed.
  void runOneFrame() {
    dir.write("flags.plist", readFile(fixturePath("plistlib_sheet.plist")));
    ASSERT_TRUE(writeFlagTexture(dir.file("plistlib_sheet.png")));
    ASSERT_TRUE(SpriteFrameCache::get().addSheet("flags.plist"));
    scene = Scene::create();
    ASSERT_TRUE(buildScene(scene));
    Director::get().runScene(scene);
    Director::get().stepFrame(1 / 60.f);
  }

  // The shot goes to the temp folder, named after the backend, so that a
  // failing run's picture outlives the test's scratch folder.
  void expectReferencePicture() {
    const std::string shot = testsupport::tempFilePath(
        std::string("kestrune_reference_scene.") + Director::get().backend()->name() + ".png");
    ASSERT_TRUE(Director::get().backend()->saveScreenshot(shot));
    testsupport::expectMatchesReference(shot, fixturePath("reference_scene.png"), "the scene");
  }

  static constexpr Size kSize{320, 200};
  Scene* scene = nullptr;
};

TEST_F(ReferenceScene, MatchesTheCommittedPicture) {
  ASSERT_TRUE(useSurface(kSize));
  runOneFrame();
  expectReferencePicture();
}

// The desktop window (SDL's dummy video driver here) shows the same picture.
TEST_F(ReferenceScene, AWindowShowsTheSamePicture) {
  auto window = makeWindowBackend(kSize, "reference", false);
  if (!window) GTEST_SKIP() << "no SDL video driver available: " << SDL_GetError();
  Director::get().setBackend(std::move(window));
  runOneFrame();
  expectReferencePicture();
}

// Without pixels the scene still loads, lays out and runs the same way.
TEST_F(ReferenceScene, TheNullBackendRunsItWithoutPixels) {
  Director::get().setBackend(makeNullBackend(kSize));
  runOneFrame();
  ASSERT_NE(scene, nullptr);
  Sprite* flag = Sprite::createWithFrameName("flag_turned.png");
  ASSERT_NE(flag, nullptr);
  EXPECT_EQ(flag->contentSize(), Size(3, 2));
  EXPECT_EQ(flag->texture()->width(), 8);
  EXPECT_EQ(Director::get().frames(), 1u);
  EXPECT_FALSE(Director::get().backend()->saveScreenshot(dir.file("none.png")));
}
