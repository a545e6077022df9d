/*
 * Checks the triangles that DrawNode makes from its shapes and the way ClippingNode turns a
 * stencil into a clip rectangle. Shapes are stored in the node's own space; the transform and
 * opacity come in when it is drawn. Canvas and RecordingBackend then show which vertices and clips
 * would reach a real backend.
 */
#include "engine/scene/DrawNode.h"

#include "RenderFixtures.h"
#include "engine/scene/Sprite.h"

using namespace engine;
using namespace rendertest;

using DrawNodeTest = RenderTest;

TEST_F(DrawNodeTest, PolygonsAreFannedIntoTrianglesWithOpacity) {
  RecordingBackend backend;
  Canvas canvas(&backend);
  DrawNode* d = DrawNode::create();
  EXPECT_EQ(d->shapeBounds(), Rect());
  d->drawPolygon({{0, 0}, {10, 0}, {12, 5}, {5, 9}, {-2, 5}}, {200, 100, 50, 200});
  d->drawPolygon({{0, 0}, {1, 1}}, {});  // not a polygon: ignored
  d->drawRect({20, 20}, {30, 25}, {1, 2, 3, 255});
  // The polygon spans x -2 to 12 and y 0 to 9, the rectangle x 20 to 30 and y 20 to 25. Together
  // they start at (-2, 0) and measure 32 by 25.
  EXPECT_EQ(d->shapeBounds(), Rect(-2, 0, 32, 25));

  d->draw(canvas, Affine::translation(100, 0), 128);
  canvas.flush();
  ASSERT_EQ(backend.draws.size(), 1u) << "flat colour polygons share one batch";
  const auto& v = backend.draws[0].vertices;
  // Five points give three triangles, or 9 vertices, and the rectangle adds two triangles with 6.
  ASSERT_EQ(v.size(), 9u + 6u);
  EXPECT_EQ(backend.draws[0].texture, nullptr);
  // A fan from the first point: (0,1,2) (0,2,3) (0,3,4), moved by the transform.
  const Vec2 fan[9] = {{100, 0}, {110, 0}, {112, 5}, {100, 0}, {112, 5},
                       {105, 9}, {100, 0}, {105, 9}, {98, 5}};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(v[i].pos, fan[i]) << "vertex " << i;
  // Opacity scales only the alpha: 200 * 128 / 255 is about 100, and 255 becomes 128.
  EXPECT_EQ(v[0].color, (Color4{200, 100, 50, 100}));
  EXPECT_EQ(v[9].color, (Color4{1, 2, 3, 128}));

  d->clear();
  EXPECT_EQ(d->shapeBounds(), Rect());
}

TEST_F(DrawNodeTest, ClipRectIsTheStencilBoundsInWindowSpace) {
  Node* root = Node::create();
  root->setPosition(10, 10);
  ClippingNode* clip = ClippingNode::create();
  EXPECT_EQ(clip->clipRect(), Rect()) << "no stencil";
  clip->setPosition(90, 40);
  clip->setScale(2);
  root->add(clip);

  DrawNode* stencil = DrawNode::create();
  stencil->drawRect({10, 0}, {50, 20}, {255, 255, 255, 255});
  stencil->setPosition(5, 5);
  clip->setStencil(stencil);
  EXPECT_EQ(clip->stencil(), stencil);
  // The stencil's rectangle, moved by 5, is (15, 5) to (55, 25). Doubled and moved by (90, 40) it
  // is (120, 50) to (200, 90), and the root adds 10 each way, which gives (130, 60) with size 80
  // by 40.
  EXPECT_EQ(clip->clipRect(), Rect(130, 60, 80, 40));

  // Any other stencil clips to its content rectangle.
  Node* box = Node::create();
  box->setContentSize({10, 10});
  box->setRotation(90);
  clip->setStencil(box);
  Rect r = clip->clipRect();
  // Turned clockwise about its corner, the box lies below the clip's origin at (100, 50). Doubled
  // it is 20 by 20, so y runs from 30 to 50. Sine and cosine aren't exact, hence the tolerance.
  EXPECT_NEAR(r.minX(), 100, 1e-3);
  EXPECT_NEAR(r.minY(), 30, 1e-3);
  EXPECT_NEAR(r.size.width, 20, 1e-3);
  EXPECT_NEAR(r.size.height, 20, 1e-3);
}

TEST_F(DrawNodeTest, ChildrenDrawInsideNestedClipsAndTheStencilIsNotDrawn) {
  useRecording();
  RecordingBackend backend;
  Canvas canvas(&backend);
  auto square = [](float x, float y, float size) {
    DrawNode* d = DrawNode::create();
    d->drawRect({x, y}, {x + size, y + size}, {255, 0, 0, 255});
    return d;
  };
  ClippingNode* outer = ClippingNode::create(square(0, 0, 100));
  ClippingNode* inner = ClippingNode::create(square(50, 50, 100));
  outer->add(square(0, 0, 10));   // inside the outer clip only
  outer->add(inner);
  inner->add(square(60, 60, 5));  // inside both
  outer->add(square(0, 0, 20));   // after the inner clip ends

  Node* hidden = Node::create();
  hidden->setVisible(false);
  ClippingNode* invisible = ClippingNode::create(square(0, 0, 1));
  hidden->add(invisible);
  invisible->add(square(0, 0, 1));

  outer->visit(canvas, Affine::identity(), 255);
  // Adds neither a draw nor a clip, because the invisible parent ends the visit for its whole
  // subtree.
  hidden->visit(canvas, Affine::identity(), 255);
  canvas.flush();

  // All three squares are untextured, yet they can't share a batch since the clip changes between
  // them. The inner clip is the overlap of 0 to 100 and 50 to 150 on both axes.
  ASSERT_EQ(backend.draws.size(), 3u) << "stencils never draw";
  EXPECT_EQ(backend.draws[0].clip, Rect(0, 0, 100, 100));
  EXPECT_EQ(backend.draws[0].vertices.size(), 6u);
  EXPECT_EQ(backend.draws[1].clip, Rect(50, 50, 50, 50));
  EXPECT_EQ(backend.draws[2].clip, Rect(0, 0, 100, 100));
  EXPECT_EQ(backend.clipCalls.back(), Rect(-1, -1, -1, -1)) << "the clip is lifted at the end";
}
