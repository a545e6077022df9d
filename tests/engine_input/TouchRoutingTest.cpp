/*
 * Checks how one touch travels from the dispatcher to the nodes of a scene: who is asked, in what
 * order, who gets the later moves and the end, and when an owner is cancelled instead. Probe nodes
 * write their calls into one log held by the fixture, and the tests compare it with the sequence
 * they expect. Each test builds its tree, calls start() and then sends touches. A touch opens with
 * began(root, point); nodes that return true own it, so the later calls need no root.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// A node that writes every touch call into a shared log.
class Probe : public Node {
 public:
  // The probe comes back autoreleased, so the caller owns no reference: add() it to a parent
  // before the pool is drained. The log is kept as a raw pointer and has to outlive the probe.
  static Probe* make(std::vector<std::string>* log, std::string name, bool accept,
                     bool swallow = true) {
    auto* p = new Probe();
    p->log_ = log;
    p->setName(std::move(name));
    p->accept_ = accept;
    p->setTouchEnabled(true, swallow);
    p->autorelease();
    return p;
  }
  // The log entry is written before the hook runs, so it comes ahead of anything the hook causes.
  // Returning true makes the probe an owner of the touch.
  bool onTouchBegan(const Touch& t) override {
    log_->push_back(name() + ":began");
    last = t;
    if (onBegan) onBegan();
    return accept_;
  }
  void onTouchMoved(const Touch& t) override {
    log_->push_back(name() + ":moved");
    last = t;
  }
  void onTouchEnded(const Touch& t) override {
    log_->push_back(name() + ":ended");
    last = t;
  }
  // Leaves `last` alone, so after a cancel it still holds the touch from the call before.
  void onTouchCancelled(const Touch&) override { log_->push_back(name() + ":cancelled"); }

  Touch last;
  std::function<void()> onBegan;

 private:
  std::vector<std::string>* log_ = nullptr;
  bool accept_ = false;
};

using Log = std::vector<std::string>;

class TouchRouting : public ::testing::Test {
 protected:
  void SetUp() override {
    root = Scene::create();
    // Some tests drain the release pool halfway through; this reference keeps the root alive until
    // TearDown gives it back.
    root->retain();
  }
  void TearDown() override {
    // The scene leaves the tree while the root is still held, and only then is the reference
    // dropped. The drain comes last, while the log that the probes point to still exists.
    if (root->running()) root->exitTree();
    root->release();
    ReleasePool::get().drain();
  }
  void start() { root->enterTree(); }

  Scene* root = nullptr;
  TouchDispatcher touches;
  Log log;
};

}  // namespace

// The nodes are added out of drawing order on purpose. A higher z is asked first, and among equal
// z the one added later, so second comes before first. The parent stands between its children of z
// 0 and the one at z -1.
TEST_F(TouchRouting, AsksInReverseDrawingOrder) {
  // Drawing order: below (z -1), parent, first, second, top (z 2), then the
  // parent's sibling drawn after it.
  Probe* parent = Probe::make(&log, "parent", false);
  Probe* below = Probe::make(&log, "below", false);
  Probe* first = Probe::make(&log, "first", false);
  Probe* second = Probe::make(&log, "second", false);
  Probe* top = Probe::make(&log, "top", false);
  Probe* sibling = Probe::make(&log, "sibling", false);
  Node* plain = Node::create();  // not touch-enabled: never asked
  parent->add(top, 2);
  parent->add(first, 0);
  parent->add(below, -1);
  parent->add(second, 0);
  parent->add(plain, 1);
  root->add(parent, 0);
  root->add(sibling, 0);
  start();

  touches.began(root, {5, 5});
  EXPECT_EQ(log, (Log{"sibling:began", "top:began", "second:began", "first:began",
                      "parent:began", "below:began"}));
  EXPECT_FALSE(touches.active()) << "a touch nobody takes is dropped";
  touches.moved({6, 6});
  touches.ended({6, 6});
  EXPECT_EQ(log.size(), 6u);
}

// Both off and inHidden lie above middle and would accept, so only being skipped explains why
// middle gets the touch. It swallows by default, and bottom, which would accept too, is not asked.
TEST_F(TouchRouting, SkipsHiddenSubtreesAndStopsAtASwallowingOwner) {
  Probe* bottom = Probe::make(&log, "bottom", true);
  Probe* middle = Probe::make(&log, "middle", true);
  Node* hidden = Node::create();
  Probe* inHidden = Probe::make(&log, "inHidden", true);
  hidden->add(inHidden);
  hidden->setVisible(false);
  Probe* off = Probe::make(&log, "off", true);
  off->setTouchEnabled(false);
  root->add(bottom);
  root->add(middle);
  root->add(hidden);
  root->add(off);
  start();

  touches.began(root, {1, 1});
  EXPECT_EQ(log, (Log{"middle:began"}));
  EXPECT_TRUE(touches.active());
  touches.ended({1, 1});
  EXPECT_EQ(log, (Log{"middle:began", "middle:ended"}));
  EXPECT_FALSE(touches.active());
}

// The top probe accepts without swallowing, so the search goes on. The next is asked but refuses,
// and gets no move or end. Later calls reach the two owners in the order in which they accepted.
TEST_F(TouchRouting, NonSwallowingOwnersShareTheTouch) {
  Probe* bottom = Probe::make(&log, "bottom", true);
  Probe* refuses = Probe::make(&log, "refuses", false);
  Probe* top = Probe::make(&log, "top", true, /*swallow=*/false);
  root->add(bottom);
  root->add(refuses);
  root->add(top);
  start();

  touches.began(root, {1, 1});
  touches.moved({2, 2});
  touches.ended({3, 3});
  EXPECT_EQ(log, (Log{"top:began", "refuses:began", "bottom:began", "top:moved", "bottom:moved",
                      "top:ended", "bottom:ended"}));
}

TEST_F(TouchRouting, OneTouchAtATimeWithStartPreviousAndLocation) {
  Probe* owner = Probe::make(&log, "owner", true);
  root->add(owner);
  start();

  touches.began(root, {10, 20});
  EXPECT_EQ(owner->last.start, Vec2(10, 20));
  EXPECT_EQ(owner->last.previous, Vec2(10, 20));
  touches.began(root, {99, 99});  // a second finger is ignored
  // Had the second finger been taken, previous would now be (99, 99) and the log would hold two
  // began entries.
  touches.moved({15, 25});
  EXPECT_EQ(owner->last.location, Vec2(15, 25));
  EXPECT_EQ(owner->last.previous, Vec2(10, 20));
  touches.moved({30, 40});
  // The end carries a position of its own: (31, 41) becomes the location and the last move, (30,
  // 40), becomes previous.
  touches.ended({31, 41});
  EXPECT_EQ(owner->last.location, Vec2(31, 41));
  EXPECT_EQ(owner->last.previous, Vec2(30, 40));
  EXPECT_EQ(owner->last.start, Vec2(10, 20));
  EXPECT_EQ(log, (Log{"owner:began", "owner:moved", "owner:moved", "owner:ended"}));

  touches.began(root, {50, 50});  // the next touch starts fresh
  EXPECT_EQ(owner->last.start, Vec2(50, 50));
  touches.cancelled();
  EXPECT_EQ(log.back(), "owner:cancelled");
  EXPECT_FALSE(touches.active());
}

TEST_F(TouchRouting, AnOwnerThatLeavesTheSceneIsCancelledNotCalledAfterDeath) {
  Probe* owner = Probe::make(&log, "owner", true);
  root->add(owner);
  start();

  touches.began(root, {1, 1});
  owner->removeFromParent();
  ReleasePool::get().drain();  // only the dispatcher still holds it
  // The move finds that its owner has left the scene, so the owner hears a cancel in place of the
  // move. That finishes the touch, and the end that follows adds nothing to the log.
  touches.moved({2, 2});
  EXPECT_EQ(log, (Log{"owner:began", "owner:cancelled"}));
  EXPECT_FALSE(touches.active());
  touches.ended({2, 2});
  EXPECT_EQ(log.size(), 2u);

  // prune() alone does the same between frames.
  Probe* second = Probe::make(&log, "second", true);
  root->add(second);
  touches.began(root, {1, 1});
  second->removeFromParent();
  touches.prune();
  EXPECT_EQ(log.back(), "second:cancelled");
  EXPECT_FALSE(touches.active());
}

TEST_F(TouchRouting, AHandlerMayRemoveNodesStillWaitingToBeAsked) {
  Probe* victim = Probe::make(&log, "victim", true);
  Probe* top = Probe::make(&log, "top", false);
  // The hook runs in the middle of began(), while victim, which lies below top, has yet to be
  // asked.
  top->onBegan = [victim] { victim->removeFromParent(); };
  root->add(victim);
  root->add(top);
  start();
  // Drops the pool's references, so the tree no longer shares victim with the pool when the
  // handler removes it.
  ReleasePool::get().drain();

  touches.began(root, {1, 1});
  EXPECT_EQ(log, (Log{"top:began"}));
  EXPECT_FALSE(touches.active());
}
