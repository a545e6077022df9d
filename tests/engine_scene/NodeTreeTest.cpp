/*
 * Checks the rules of the node tree: the order of drawing, touches and keys, what adding and
 * removing do, which hooks run and when, and how long a node lives. Most tests build a small tree
 * of probes that write to the fixture's log, step a frame and compare the log with an exact list.
 * Lifetimes rest on the release pool: a created node belongs to the pool until the frame ends, and
 * after that only to its parent or to whoever retained it.
 */
#include <gtest/gtest.h>

#include "ProbeNode.h"
#include "engine/action/Action.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "support/EngineTest.h"

using namespace engine;
using Log = std::vector<std::string>;

namespace {

class NodeTree : public EngineTest {
 protected:
  std::vector<std::string> names(Node* parent) {
    std::vector<std::string> out;
    for (Node* c : parent->children()) out.push_back(c->name());
    return out;
  }
  // Keeps the entries that begin with "draw:" and cuts off those five characters, so "draw:a"
  // becomes "a". Hook entries from the same frame drop out.
  Log drawsOnly() const {
    Log out;
    for (const auto& e : log)
      if (e.rfind("draw:", 0) == 0) out.push_back(e.substr(5));
    return out;
  }
  // Probes hold a raw pointer to this, so it belongs to the fixture and not to a helper's scope.
  Log log;
};

TEST_F(NodeTree, DrawsByZThenArrivalWithNegativeZBelowTheParent) {
  Scene* scene = startScene();
  ProbeNode* parent = ProbeNode::create("P", &log);
  scene->add(parent);
  parent->add(ProbeNode::create("a", &log), 0);
  parent->add(ProbeNode::create("b", &log), -1);
  parent->add(ProbeNode::create("c", &log), 1);
  parent->add(ProbeNode::create("d", &log), 0);
  parent->add(ProbeNode::create("e", &log), -1);
  step();
  // Both children at -1 come before P, and the others follow it. Within one z the order of adding
  // decides, so b precedes e and a precedes d.
  EXPECT_EQ(drawsOnly(), (Log{"b", "e", "P", "a", "d", "c"}));

  // A re-ordered child goes after its new equals, like a fresh arrival.
  parent->childByName("a")->setZ(1);
  parent->childByName("b")->setZ(0);
  log.clear();
  step();
  EXPECT_EQ(drawsOnly(), (Log{"e", "P", "d", "b", "c", "a"}));
  // The child list itself is kept in drawing order; only the parent's own place among the children
  // is missing from it.
  EXPECT_EQ(names(parent), (Log{"e", "d", "b", "c", "a"}));
}

TEST_F(NodeTree, HiddenSubtreeIsNotDrawn) {
  Scene* scene = startScene();
  ProbeNode* parent = ProbeNode::create("P", &log);
  parent->add(ProbeNode::create("child", &log));
  scene->add(parent);
  scene->add(ProbeNode::create("other", &log));
  parent->setVisible(false);
  step();
  // The child is still visible by its own flag, but hiding the parent is enough to skip it.
  EXPECT_EQ(drawsOnly(), (Log{"other"}));
}

TEST_F(NodeTree, DrawGetsWorldTransformAndOpacity) {
  Scene* scene = startScene();
  ProbeNode* parent = ProbeNode::create("P", &log);
  parent->setPosition(100, 50);
  parent->setOpacity(128);
  ProbeNode* child = ProbeNode::create("c", &log);
  child->setPosition(10, 10);
  child->setOpacity(128);
  parent->add(child);
  scene->add(parent);
  step();
  // Positions add up through the parent: 100 + 10 and 50 + 10.
  EXPECT_EQ(child->lastWorld.apply({0, 0}), Vec2(110, 60));
  EXPECT_EQ(parent->lastOpacity, 128);
  EXPECT_EQ(child->lastOpacity, 128);  // not inherited by default
  parent->setCascadesOpacity(true);
  step();
  EXPECT_EQ(child->lastOpacity, 64);
}

TEST_F(NodeTree, TopmostTouchNodeIsAskedFirst) {
  struct Tappable : Node {
    Log* log = nullptr;
    bool onTouchBegan(const Touch&) override {
      log->push_back(name());
      // Returning true claims the touch. Because swallowing is off, the nodes below are asked all
      // the same, which lets one touch show the whole order.
      return true;
    }
  };
  Scene* scene = startScene();
  auto make = [&](const char* name, int z) {
    auto* n = makeNode<Tappable>();
    n->setName(name);
    n->log = &log;
    n->setTouchEnabled(true, /*swallow=*/false);
    scene->add(n, z);
    return n;
  };
  make("high", 5);
  make("first", 0);
  make("second", 0);
  make("low", -1);
  director().touchBegan({1, 1});
  step();
  // This is the drawing order backwards. "second" was added after "first" at the same z, so it
  // lies on top and is asked earlier.
  EXPECT_EQ(log, (Log{"high", "second", "first", "low"}));
}

TEST_F(NodeTree, FindsByTagInArrivalOrder) {
  Node* parent = Node::create();
  Node* late = Node::create();
  Node* early = Node::create();
  late->setName("late");
  early->setName("early");
  // The z values run against the order of adding: early is added first but drawn last. A search by
  // tag that followed drawing order would find late instead.
  parent->add(early, 5, 7);
  parent->add(late, -5, 7);
  EXPECT_EQ(parent->childByTag(7), early);
  EXPECT_EQ(parent->childByTag(8), nullptr);
  EXPECT_EQ(parent->childByName("late"), late);
  parent->removeByTag(7);
  // Removing by tag takes out one match, so the second node with the same tag is now the one
  // found.
  EXPECT_EQ(parent->childByTag(7), late);
  EXPECT_EQ(early->parent(), nullptr);
}

TEST_F(NodeTree, AddIgnoresNullSelfAndAlreadyParented) {
  Node* a = Node::create();
  Node* b = Node::create();
  a->add(nullptr);
  a->add(a);
  a->add(b);
  Node* other = Node::create();
  // b already has a parent, so this add does nothing. A node has to be removed before it can move
  // to another parent.
  other->add(b);
  EXPECT_EQ(a->childCount(), 1u);
  EXPECT_EQ(other->childCount(), 0u);
  EXPECT_EQ(b->parent(), a);
}

TEST_F(NodeTree, HooksRunParentFirstOnEnterAndChildFirstOnExit) {
  Scene* scene = startScene();
  ProbeNode* parent = ProbeNode::create("P", &log);
  parent->add(ProbeNode::create("C", &log));
  scene->add(parent);
  // The whole branch is entered before the first "done" is sent, so a node's onEnterDone can count
  // on its children having entered.
  EXPECT_EQ(log, (Log{"enter:P", "enter:C", "done:P", "done:C"}));
  EXPECT_TRUE(parent->running());
  log.clear();
  parent->removeFromParent();
  EXPECT_EQ(log, (Log{"exit:C", "exit:P"}));
  EXPECT_FALSE(parent->running());
}

TEST_F(NodeTree, AddingOutsideTheRunningSceneRunsNoHooks) {
  ProbeNode* parent = ProbeNode::create("P", &log);
  parent->add(ProbeNode::create("C", &log));
  parent->removeAllChildren();
  EXPECT_TRUE(log.empty());
}

TEST_F(NodeTree, RemovalCleansUpTimersAndActionsOnlyWhenAsked) {
  Scene* scene = startScene();
  for (bool cleanup : {false, true}) {
    SCOPED_TRACE(cleanup ? "cleanup" : "keep");
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->add(child);
    scene->add(parent);
    int ticks = 0;
    child->schedule("tick", [&](float) { ++ticks; });
    child->run(act::moveBy(1, {100, 0}));
    // Removal drops the scene's reference, and the step below would then free the branch. This
    // reference keeps it alive so that it can be added again.
    RefPtr<Node> keep(parent);
    scene->remove(parent, cleanup);
    // The request is made on the parent but checked on the child, since cleanup has to reach the
    // whole branch.
    EXPECT_EQ(child->isScheduled("tick"), !cleanup);
    EXPECT_EQ(child->actionCount(), cleanup ? 0u : 1u);
    step();
    EXPECT_EQ(ticks, 0);  // not in the running scene
    scene->add(parent);
    step();
    // A kept timer goes on by itself once the node is back in the scene; a cleaned one would have
    // to be scheduled again.
    EXPECT_EQ(ticks, cleanup ? 0 : 1);
    scene->remove(parent);
  }
}

TEST_F(NodeTree, RemovedChildLivesUntilFrameEndUnlessHeld) {
  RefPtr<Node> parent(Node::create());  // the parent itself must outlive the frame
  bool loose = false, held = false;
  ProbeNode* looseChild = ProbeNode::create("loose", nullptr, &loose);
  ProbeNode* heldChild = ProbeNode::create("held", nullptr, &held);
  parent->add(looseChild);
  parent->add(heldChild);
  step();  // the children's own autoreleases are gone; only the parent holds them
  ASSERT_TRUE(loose);
  ASSERT_TRUE(held);
  RefPtr<Node> keep(heldChild);
  parent->remove(looseChild);
  parent->remove(heldChild);
  // Removal gives up the parent's reference only at the end of the frame, so code that still holds
  // the raw pointer can use it until then.
  EXPECT_TRUE(loose);
  EXPECT_EQ(looseChild->parent(), nullptr);
  step();
  EXPECT_FALSE(loose);
  EXPECT_TRUE(held);
  // This was the last reference, so the node dies at once without waiting for a frame.
  keep.reset();
  EXPECT_FALSE(held);
}

TEST_F(NodeTree, ReleasePoolEndsAutoreleasedObjectsAtFrameEnd) {
  bool loose = false, held = false;
  ProbeNode::create("loose", nullptr, &loose);
  ProbeNode* kept = ProbeNode::create("held", nullptr, &held);
  // Balances the release below. The pool gives up its own reference at the end of the frame, and
  // this one carries the node past it.
  kept->retain();
  step();
  EXPECT_FALSE(loose);
  EXPECT_TRUE(held);
  kept->release();
  EXPECT_FALSE(held);
}

TEST_F(NodeTree, NodeRemovedInsideItsOwnTimerSurvivesTheFrame) {
  Scene* scene = startScene();
  bool alive = false;
  ProbeNode* n = ProbeNode::create("n", nullptr, &alive);
  scene->add(n);
  // Lets the reference from creation run out, so the scene is the sole owner when the callback
  // removes the node. Without this frame the pool would keep the node alive and the test would
  // prove nothing.
  step();
  n->schedule("bye", [n](float) {
    n->removeFromParent();
    n->setX(5);  // still safe: the node lives until the frame ends
    n->unschedule("bye");
  });
  step();
  EXPECT_FALSE(alive);
}

TEST_F(NodeTree, NodeRemovedInsideItsOwnActionSurvivesTheFrame) {
  Scene* scene = startScene();
  bool alive = false;
  ProbeNode* n = ProbeNode::create("n", nullptr, &alive);
  scene->add(n);
  // As in the timer test, this leaves the scene as the sole owner before the action removes the
  // node.
  step();
  // The zero-length move comes after the removal, so the sequence still has a step left for a node
  // that is already out of the tree.
  n->run(act::sequence({act::call([n] { n->removeFromParent(); }), act::moveBy(0, {5, 0})}));
  step();
  EXPECT_FALSE(alive);
}

TEST_F(NodeTree, KeysReachEveryKeyEnabledRunningNodeInTreeOrder) {
  Scene* scene = startScene();
  ProbeNode* a = ProbeNode::create("a", &log);
  ProbeNode* a1 = ProbeNode::create("a1", &log);
  ProbeNode* b = ProbeNode::create("b", &log);
  ProbeNode* deaf = ProbeNode::create("deaf", &log);
  ProbeNode* away = ProbeNode::create("away", &log);
  a->add(a1);
  scene->add(a);
  scene->add(b);
  scene->add(deaf);
  // Two nodes each miss one condition: deaf is in the scene but not enabled, and away is enabled
  // but was never added.
  for (ProbeNode* n : {a, a1, b, away}) n->setKeysEnabled(true);
  // Drops the enter and done entries, so the check for an empty log below sees keys alone.
  log.clear();
  director().keyReleased(kKeyBack);
  EXPECT_TRUE(log.empty());  // queued until the next frame
  step();
  Log keys;
  // The step also draws the probes, so the key entries have to be picked out.
  for (const auto& e : log)
    if (e.rfind("key", 0) == 0) keys.push_back(e);
  EXPECT_EQ(keys, (Log{"key6:a", "key6:a1", "key6:b"}));
}

}  // namespace
