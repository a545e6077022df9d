#include "engine/scene/Sprite.h"

#include "RenderFixtures.h"
#include "engine/scene/Scene.h"

using namespace engine;
using namespace rendertest;

namespace {

class SpriteTest : public RenderTest {
 protected:
  void loadFlagSheet() {
    dir.write("flags.plist", readFile(fixturePath("plistlib_sheet.plist")));
    ASSERT_TRUE(writeFlagTexture(dir.file("plistlib_sheet.png")));
    ASSERT_TRUE(SpriteFrameCache::get().addSheet("flags.plist"));
  }

  // The one quad the sprite hands the canvas, drawn in its own space.
  std::vector<Vertex> quadOf(Sprite* s, uint8_t opacity = 255) {
    RecordingBackend backend;
    Canvas canvas(&backend);
    s->draw(canvas, Affine::identity(), opacity);
    canvas.flush();
    if (backend.draws.size() != 1) return {};
    return backend.draws[0].vertices;
  }
};

}  // namespace

TEST_F(SpriteTest, QuadPlacementAndTextureCornersPerFrame) {
  useRecording();
  loadFlagSheet();
  struct Case {
    const char* frame;
    Size content;
    Vec2 bl, tr;       // quad corners in node space
    Vec2 uv[4];        // bl, br, tl, tr in texture units (8x8 texture)
  } cases[] = {
      {"flag.png", {3, 2}, {0, 0}, {3, 2},
       {{0, 2 / 8.f}, {3 / 8.f, 2 / 8.f}, {0, 0}, {3 / 8.f, 0}}},
      // Stored turned clockwise: the image's bottom-left is the region's top-left.
      {"flag_turned.png", {3, 2}, {0, 0}, {3, 2},
       {{4 / 8.f, 0}, {4 / 8.f, 3 / 8.f}, {6 / 8.f, 0}, {6 / 8.f, 3 / 8.f}}},
      // 2x2 trimmed out of 6x4, centred and moved by the offset (1,-1).
      {"trimmed.png", {6, 4}, {3, 0}, {5, 2},
       {{0, 6 / 8.f}, {2 / 8.f, 6 / 8.f}, {0, 4 / 8.f}, {2 / 8.f, 4 / 8.f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    Sprite* s = Sprite::createWithFrameName(c.frame);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->contentSize(), c.content);
    EXPECT_EQ(s->anchor(), Vec2(0.5f, 0.5f));
    std::vector<Vertex> q = quadOf(s);
    ASSERT_EQ(q.size(), 4u);
    EXPECT_EQ(q[0].pos, c.bl);
    EXPECT_EQ(q[3].pos, c.tr);
    for (int i = 0; i < 4; ++i) {
      EXPECT_FLOAT_EQ(q[i].uv.x, c.uv[i].x) << "corner " << i;
      EXPECT_FLOAT_EQ(q[i].uv.y, c.uv[i].y) << "corner " << i;
    }
  }
}

TEST_F(SpriteTest, TintAndOpacityColourTheVertices) {
  useRecording();
  loadFlagSheet();
  Sprite* s = Sprite::createWithFrameName("flag.png");
  ASSERT_NE(s, nullptr);
  s->setColor({10, 20, 30});
  std::vector<Vertex> q = quadOf(s, 128);
  ASSERT_EQ(q.size(), 4u);
  for (const Vertex& v : q) EXPECT_EQ(v.color, (Color4{10, 20, 30, 128}));
}

TEST_F(SpriteTest, RepointingToAnotherFrame) {
  useRecording();
  loadFlagSheet();
  RefPtr<Sprite> s(Sprite::createWithFrameName("flag.png"));  // outlives the drain below
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->setFrame("trimmed.png"));
  EXPECT_EQ(s->frame(), SpriteFrameCache::get().find("trimmed.png"));
  EXPECT_EQ(s->contentSize(), Size(6, 4));
  EXPECT_FALSE(s->setFrame("unknown.png"));
  EXPECT_EQ(s->frame(), SpriteFrameCache::get().find("trimmed.png")) << "unchanged";

  // The sprite keeps its frame even when the cache lets go of it.
  SpriteFrameCache::get().clear();
  ReleasePool::get().drain();
  ASSERT_NE(s->frame(), nullptr);
  EXPECT_EQ(quadOf(s.get()).size(), 4u);
}

TEST_F(SpriteTest, CreationFailuresGiveNull) {
  useRecording();
  dir.write("bad.png", "nope");
  ASSERT_TRUE(writePng(dir.file("whole.png"), 7, 5, [](int, int) { return Color4{}; }));
  EXPECT_EQ(Sprite::createWithFrameName("not-loaded.png"), nullptr);
  EXPECT_EQ(Sprite::createWithFrame(nullptr), nullptr);
  EXPECT_EQ(Sprite::createWithImage("missing.png"), nullptr);
  EXPECT_EQ(Sprite::createWithImage("bad.png"), nullptr);

  Sprite* whole = Sprite::createWithImage("whole.png");
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(whole->contentSize(), Size(7, 5));
  EXPECT_EQ(whole->frame()->rect(), Rect(0, 0, 7, 5));

  Sprite* empty = Sprite::create();
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->texture(), nullptr);
  EXPECT_TRUE(quadOf(empty).empty()) << "an empty sprite draws nothing";
}

// Real pixels: every quarter turn and mirror shows each flag cell where the
// sprite's own transform puts it, for frames stored upright and turned.
TEST_F(SpriteTest, TurnedFramesQuarterTurnsAndMirrorsShowEveryCellInPlace) {
  ASSERT_TRUE(useSurface({240, 40}));
  loadFlagSheet();
  struct Case {
    const char* frame;
    float rotation;
    float scaleX, scaleY;
  } cases[] = {
      {"flag.png", 0, 10, 10},          {"flag_turned.png", 0, 10, 10},
      {"flag.png", 0, -10, 10},         {"flag.png", 90, 10, 10},
      {"flag_turned.png", 270, 10, -10}, {"flag.png", 180, 10, 10},
  };
  Scene* scene = Scene::create();
  std::vector<Sprite*> sprites;
  for (size_t i = 0; i < std::size(cases); ++i) {
    Sprite* s = Sprite::createWithFrameName(cases[i].frame);
    ASSERT_NE(s, nullptr);
    s->setPosition(20.f + 40.f * float(i), 20.f);
    s->setRotation(cases[i].rotation);
    s->setScale(cases[i].scaleX, cases[i].scaleY);
    scene->add(s);
    sprites.push_back(s);
  }
  Director::get().runScene(scene);
  Director::get().stepFrame(1 / 60.f);
  ASSERT_TRUE(Director::get().backend()->saveScreenshot(dir.file("shot.png")));
  Picture img;
  ASSERT_TRUE(readPicture(dir.file("shot.png"), img));

  for (size_t i = 0; i < std::size(cases); ++i) {
    Affine world = sprites[i]->worldTransform();
    for (int u = 0; u < 3; ++u) {
      for (int v = 0; v < 2; ++v) {
        SCOPED_TRACE(testing::Message() << "case " << i << " cell " << u << "," << v);
        Vec2 at = world.apply({u + 0.5f, 1.5f - v});  // v counts down from the top row
        EXPECT_EQ(img.atWindow(int(at.x), int(at.y)), flagColor(u, v));
      }
    }
  }
}

// What a backend that takes rectangles is told of each sprite: upright ones
// with the texels they show and their turn and mirror, the rest only as
// corners; a backend that takes none gets the same sprites as quads.
TEST_F(SpriteTest, BackendsThatTakeRectanglesLearnEachSpritesTurnAndMirror) {
  useRecording();
  loadFlagSheet();
  struct RectBackend : RecordingBackend {
    bool drawSprites(Texture*, const SpriteQuad* sprites, int count) override {
      taken.insert(taken.end(), sprites, sprites + count);
      return true;
    }
    std::vector<SpriteQuad> taken;
  };
  struct Case {
    const char* frame;
    Affine world;
    bool upright;
    int turns;
    bool mirrored;
    int sourceWidth, sourceHeight;
  } cases[] = {
      {"flag.png", Affine::translation(10, 10), true, 0, false, 3, 2},
      {"flag.png", Affine::scaling(-2, 2), true, 0, true, 3, 2},
      {"flag.png", Affine::scaling(2, -2), true, 2, true, 3, 2},
      {"flag.png", {0, -1, 1, 0, 5, 5}, true, 1, false, 3, 2},       // a quarter clockwise
      {"flag_turned.png", Affine::identity(), true, 3, false, 2, 3},  // turned back from the sheet
      {"flag.png", Affine::rotation(30), false, 0, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frame << " " << c.world.a << "," << c.world.b);
    Sprite* s = Sprite::createWithFrameName(c.frame);
    ASSERT_NE(s, nullptr);
    RectBackend backend;
    Canvas canvas(&backend);
    s->draw(canvas, c.world, 255);
    canvas.flush();
    ASSERT_EQ(backend.taken.size(), 1u);
    EXPECT_TRUE(backend.draws.empty());
    const SpriteQuad& q = backend.taken[0];
    EXPECT_EQ(q.upright, c.upright);
    if (!c.upright) continue;
    EXPECT_EQ(q.quarterTurns, c.turns);
    EXPECT_EQ(q.mirrored, c.mirrored);
    EXPECT_EQ(q.sourceWidth, c.sourceWidth);
    EXPECT_EQ(q.sourceHeight, c.sourceHeight);
  }
  Sprite* s = Sprite::createWithFrameName("flag.png");
  EXPECT_EQ(quadOf(s).size(), 4u) << "a backend without rectangles draws the quad";
}
