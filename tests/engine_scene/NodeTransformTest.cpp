/*
 * Pins down how a node's position, anchor, scale and rotation combine into boxes and world points,
 * and how opacity passes from parent to child. A table of cases checks the box of a single node,
 * and further tests cover nesting, the defaults of layers and scenes, and running without a
 * backend. The expected numbers use a y axis that points up and angles in degrees, clockwise.
 */
#include <gtest/gtest.h>

#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Compares with a tolerance because rotation goes through sines and cosines, which do not give
// exact corners.
void expectRect(const Rect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.minX(), x, 1e-3f);
  EXPECT_NEAR(r.minY(), y, 1e-3f);
  EXPECT_NEAR(r.size.width, w, 1e-3f);
  EXPECT_NEAR(r.size.height, h, 1e-3f);
}

void expectPoint(Vec2 p, float x, float y) {
  EXPECT_NEAR(p.x, x, 1e-3f);
  EXPECT_NEAR(p.y, y, 1e-3f);
}

// One row of the bounding box table. The test sets everything but the position and size from it,
// and those two stay fixed so that rows can be compared with each other.
struct BoxCase {
  const char* name;
  Vec2 anchor;
  bool ignoresAnchor;
  float scaleX, scaleY;
  float rotation;
  Rect expected;  // bounding box of a 100x50 node at (10, 20)
};

class BoundingBox : public EngineTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(BoundingBox, MatchesTransform) {
  const BoxCase& c = GetParam();
  Node* n = Node::create();
  n->setPosition(10, 20);
  n->setContentSize({100, 50});
  n->setAnchor(c.anchor);
  n->setIgnoresAnchor(c.ignoresAnchor);
  n->setScale(c.scaleX, c.scaleY);
  n->setRotation(c.rotation);
  const Rect& e = c.expected;
  expectRect(n->boundingBox(), e.minX(), e.minY(), e.size.width, e.size.height);
}

// In "centred" the anchor lies 50 right and 25 up inside the box, so the corner is 10 - 50 = -40
// and 20 - 25 = -5. In "ignoresAnchorScaled" the unscaled box has its centre at (60, 45), and
// doubling about it gives 60 - 100 = -40 and 45 - 50 = -5. In "rotated90" the 100 wide edge runs
// down from y 20 to -80, and the 50 high edge runs right from x 10 to 60.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoundingBox,
    ::testing::Values(
        BoxCase{"plain", {0, 0}, false, 1, 1, 0, {10, 20, 100, 50}},
        BoxCase{"centred", {0.5f, 0.5f}, false, 1, 1, 0, {-40, -5, 100, 50}},
        BoxCase{"topRight", {1, 1}, false, 1, 1, 0, {-90, -30, 100, 50}},
        BoxCase{"ignoresAnchor", {0.5f, 0.5f}, true, 1, 1, 0, {10, 20, 100, 50}},
        BoxCase{"scaledAboutAnchor", {0.5f, 0.5f}, false, 2, 2, 0, {-90, -30, 200, 100}},
        // Ignoring the anchor moves the box, but scaling still pivots on it.
        BoxCase{"ignoresAnchorScaled", {0.5f, 0.5f}, true, 2, 2, 0, {-40, -5, 200, 100}},
        BoxCase{"mirroredX", {0, 0}, false, -1, 1, 0, {-90, 20, 100, 50}},
        BoxCase{"mirroredY", {0, 0}, false, 1, -1, 0, {10, -30, 100, 50}},
        BoxCase{"mirroredCentred", {0.5f, 0.5f}, false, -1, -1, 0, {-40, -5, 100, 50}},
        // Clockwise: the x axis turns down, the y axis turns right.
        BoxCase{"rotated90", {0, 0}, false, 1, 1, 90, {10, -80, 50, 100}},
        BoxCase{"rotated180Centred", {0.5f, 0.5f}, false, 1, 1, 180, {-40, -5, 100, 50}}),
    [](const auto& info) { return std::string(info.param.name); });

class Transform : public EngineTest {};

TEST_F(Transform, ClockwiseRotationMovesPointsAsOnScreen) {
  Node* n = Node::create();
  n->setRotation(90);
  expectPoint(n->toWorld({1, 0}), 0, -1);
  expectPoint(n->toWorld({0, 1}), 1, 0);
}

TEST_F(Transform, MirroredNodeMapsCornersAcross) {
  Node* n = Node::create();
  n->setPosition(10, 20);
  n->setContentSize({100, 50});
  n->setScaleX(-1);
  expectPoint(n->toWorld({0, 0}), 10, 20);
  // The far corner lands left of the origin at 10 - 100 = -90, so a mirrored node's origin is not
  // the minimum corner of its box.
  expectPoint(n->toWorld({100, 0}), -90, 20);
}

TEST_F(Transform, NestedNodesComposeAndConvertBack) {
  Node* root = Node::create();
  root->setPosition(100, 100);
  root->setScale(2);
  Node* mid = Node::create();
  mid->setPosition(10, 0);
  mid->setRotation(90);
  Node* leaf = Node::create();
  leaf->setPosition(5, 0);
  leaf->setContentSize({4, 2});
  root->add(mid);
  mid->add(leaf);

  // leaf origin: (5,0) in mid -> rotated to (0,-5) -> +(10,0) -> x2 -> +(100,100)
  expectPoint(leaf->toWorld({0, 0}), 120, 90);
  // The trip out passes through all three nodes: (3, 1) becomes (8, 1) in mid, turns to (1, -8),
  // moves to (11, -8) in root and ends at (122, 84). The way back has to undo the steps in reverse
  // order.
  Vec2 back = leaf->toLocal(leaf->toWorld({3, 1}));
  expectPoint(back, 3, 1);
  // In world: width 4 runs down (x2 = 8), height 2 runs right (x2 = 4).
  expectRect(leaf->worldBoundingBox(), 120, 82, 4, 8);
  // boundingBox stays in the parent's space.
  expectRect(leaf->boundingBox(), 5, 0, 4, 2);
}

TEST_F(Transform, LayersAndScenesFillTheWindowAndIgnoreTheirAnchor) {
  Scene* scene = Scene::create();
  Layer* layer = Layer::create();
  // The casts give the list a single element type, which the loop needs to deduce it.
  for (Node* n : {static_cast<Node*>(scene), static_cast<Node*>(layer)}) {
    EXPECT_TRUE(n->ignoresAnchor());
    EXPECT_EQ(n->anchor(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(n->contentSize(), Size(800, 480));
    expectRect(n->boundingBox(), 0, 0, 800, 480);
  }
  // Scaling a layer pivots on its centre.
  layer->setScale(0.5f);
  // The centre (400, 240) stays put while the size halves to 400x240, so the corner is 400 - 200 =
  // 200 and 240 - 120 = 120.
  expectRect(layer->boundingBox(), 200, 120, 400, 240);
  Node* plain = Node::create();
  EXPECT_FALSE(plain->ignoresAnchor());
  EXPECT_EQ(plain->anchor(), Vec2(0, 0));
}

TEST_F(Transform, DisplayedOpacityCascadesOnlyWhenAsked) {
  Node* parent = Node::create();
  Node* child = Node::create();
  parent->add(child);
  parent->setOpacity(128);
  child->setOpacity(128);
  EXPECT_EQ(child->displayedOpacity(), 128);
  parent->setCascadesOpacity(true);
  // The parent's flag decides, not the child's: 128 * 128 / 255 is about 64.
  EXPECT_EQ(child->displayedOpacity(), 64);
}

class NoBackend : public EngineTest {
 public:
  NoBackend() : EngineTest(EngineBackend::None) {}
};

TEST_F(NoBackend, WindowSizeDefaultsWithoutABackend) {
  EXPECT_EQ(director().windowSize(), Size(800, 480));
  EXPECT_EQ(Scene::create()->contentSize(), Size(800, 480));
  startScene();
  step();  // no drawing without a backend, and no crash
  // The frame counts even though nothing was drawn.
  EXPECT_EQ(director().frames(), 1u);
}

}  // namespace
