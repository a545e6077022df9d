/*
 * Checks how Canvas gathers quads, triangles and sprites into batches and when it hands them over.
 * A RecordingBackend stores the draws and clip changes it receives, so tests read those lists and
 * no pixels. Geometry waits in the canvas until the texture or the clip changes or flush() is
 * called, which is why each test flushes before it looks at the draws.
 */
#include "engine/render/Canvas.h"

#include "RenderFixtures.h"

using namespace engine;
using rendertest::RecordingBackend;

namespace {

// A unit square with its lower left corner at (x, 0), corners in the order bottom left, bottom
// right, top left, top right. The lower corners have v = 1, as texture rows run downwards.
void quad(Canvas& c, Texture* t, float x = 0) {
  Vertex v[4] = {{{x, 0}, {}, {0, 1}}, {{x + 1, 0}, {}, {1, 1}},
                 {{x, 1}, {}, {0, 0}}, {{x + 1, 1}, {}, {1, 0}}};
  c.drawQuad(t, v);
}

}  // namespace

TEST(Canvas, QuadsOfOneTextureShareOneDrawWithTwoTrianglesEach) {
  RecordingBackend backend;
  Canvas canvas(&backend);
  Texture tex(4, 4, nullptr, "a");
  quad(canvas, &tex, 0);
  quad(canvas, &tex, 5);
  EXPECT_TRUE(backend.draws.empty()) << "nothing is sent before a flush";
  canvas.flush();
  ASSERT_EQ(backend.draws.size(), 1u);
  EXPECT_EQ(backend.draws[0].texture, &tex);
  EXPECT_EQ(backend.draws[0].vertices.size(), 8u);
  // The indices of the second quad are moved up by 4, the number of vertices already in the batch.
  // Vertex 5 is thus its bottom right corner, at x = 5 + 1 = 6.
  EXPECT_EQ(backend.draws[0].indices, (std::vector<int>{0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7}));
  EXPECT_EQ(backend.draws[0].vertices[5].pos, Vec2(6, 0));
  canvas.flush();
  EXPECT_EQ(backend.draws.size(), 1u) << "an empty flush sends nothing";
  EXPECT_EQ(canvas.batchCount(), 1u);
}

TEST(Canvas, ATextureChangeStartsANewBatch) {
  RecordingBackend backend;
  Canvas canvas(&backend);
  Texture a(4, 4, nullptr, "a"), b(4, 4, nullptr, "b");
  // The runs are a a, b, a, null null, hence four draws with 8, 4, 4 and 8 vertices. The later
  // quad of a may not join the first batch, or it would be drawn before b.
  Texture* order[] = {&a, &a, &b, &a, nullptr, nullptr};
  for (Texture* t : order) quad(canvas, t);
  canvas.flush();
  ASSERT_EQ(backend.draws.size(), 4u);
  std::vector<Texture*> textures;
  std::vector<size_t> sizes;
  for (auto& d : backend.draws) {
    textures.push_back(d.texture);
    sizes.push_back(d.vertices.size());
  }
  EXPECT_EQ(textures, (std::vector<Texture*>{&a, &b, &a, nullptr}));
  EXPECT_EQ(sizes, (std::vector<size_t>{8, 4, 4, 8}));
}

TEST(Canvas, NestedClipsIntersectAndEachChangeSendsTheBatch) {
  RecordingBackend backend;
  Canvas canvas(&backend);
  Texture tex(4, 4, nullptr, "a");
  // The overlap runs from x 50 to 100 and y 20 to 50, which makes it 50 by 30.
  const Rect outer(0, 0, 100, 50), inner(50, 20, 100, 100), both(50, 20, 50, 30);
  quad(canvas, &tex);
  canvas.pushClip(outer);
  quad(canvas, &tex);
  canvas.pushClip(inner);
  quad(canvas, &tex);
  canvas.popClip();
  quad(canvas, &tex);
  canvas.popClip();
  quad(canvas, &tex);
  canvas.flush();

  ASSERT_EQ(backend.draws.size(), 5u);
  const bool clipped[] = {false, true, true, true, false};
  const Rect clips[] = {{}, outer, both, outer, {}};
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(backend.draws[i].clipped, clipped[i]);
    if (clipped[i]) {
      EXPECT_EQ(backend.draws[i].clip, clips[i]);
    }
  }
  // This rectangle stands for a lifted clip in the recorded calls. Two pushes and two pops give
  // four calls, and popping the inner clip brings back the outer one, not an open window.
  const Rect none(-1, -1, -1, -1);
  EXPECT_EQ(backend.clipCalls, (std::vector<Rect>{outer, both, outer, none}));
  canvas.popClip();  // one pop too many is harmless
  EXPECT_EQ(backend.clipCalls.size(), 4u);
}

TEST(Canvas, AnEmptyClipHidesEverythingInsideIt) {
  RecordingBackend backend;
  Canvas canvas(&backend);
  canvas.pushClip(Rect(0, 0, 10, 10));
  canvas.pushClip(Rect(20, 20, 10, 10));  // apart: nothing left
  quad(canvas, nullptr);
  Vertex tri[3] = {};
  canvas.drawTriangles(nullptr, tri, 3);
  canvas.popClip();
  // Only this quad is drawn: the empty clip is gone and the outer one applies again.
  quad(canvas, nullptr);
  canvas.popClip();
  canvas.flush();
  ASSERT_EQ(backend.draws.size(), 1u);
  EXPECT_EQ(backend.draws[0].clip, Rect(0, 0, 10, 10));
}

TEST(Canvas, TrianglesDropAnIncompleteTail) {
  RecordingBackend backend;
  Canvas canvas(&backend);
  Vertex v[7] = {};
  // Seven vertices make two triangles and the seventh is dropped; the two vertices of the next
  // call make none. No index above 5 may appear.
  canvas.drawTriangles(nullptr, v, 7);
  canvas.drawTriangles(nullptr, v, 2);
  canvas.flush();
  ASSERT_EQ(backend.draws.size(), 1u);
  EXPECT_EQ(backend.draws[0].indices, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

// A backend that takes no sprites is never offered them: they join the
// quads of their texture as triangles, in drawing order, in one batch.
TEST(Canvas, SpritesGoStraightToTrianglesWhereTheBackendTakesNone) {
  // Counts the calls to drawSprites, so that even a refused offer would be noticed.
  struct TrianglesOnly : RecordingBackend {
    bool takesSprites() const override { return false; }
    bool drawSprites(Texture*, const SpriteQuad*, int) override {
      ++offers;
      return false;
    }
    int offers = 0;
  } backend;
  Canvas canvas(&backend);
  Texture tex(4, 4, nullptr, "a");
  SpriteQuad sprite;
  // i % 2 picks left or right and i / 2 bottom or top, which gives the same corner order as
  // quad().
  for (int i = 0; i < 4; ++i) sprite.corners[i] = {{float(10 + i % 2), float(i / 2)}, {}, {0, 0}};
  sprite.upright = true;
  quad(canvas, &tex, 0);
  canvas.drawSprite(&tex, sprite);
  quad(canvas, &tex, 5);
  canvas.flush();
  EXPECT_EQ(backend.offers, 0);
  ASSERT_EQ(backend.draws.size(), 1u);
  // Three shapes of 4 vertices each: the sprite takes 4 to 7, and the last quad starts at 8.
  ASSERT_EQ(backend.draws[0].vertices.size(), 12u);
  EXPECT_EQ(backend.draws[0].vertices[4].pos, Vec2(10, 0)) << "the sprite between the quads";
  EXPECT_EQ(backend.draws[0].vertices[8].pos, Vec2(5, 0));
  EXPECT_EQ(canvas.batchCount(), 1u);
}
