/*
 * Checks when a node's timers fire, what time they report, and what happens when timers or the
 * tree change between or during frames. Tests put a node in a running scene, schedule callbacks by
 * key and step frames of known length. Callbacks record the time passed to them or count their
 * calls. Timers advance only while their node is in the running scene and not paused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/action/Action.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Frame lengths and intervals are powers of two so sums are exact.
class Timers : public EngineTest {
 protected:
  // Starts a new scene on each call, so a second call in one test also takes the first node's
  // scene off the stage.
  Node* runningNode() {
    Node* n = Node::create();
    startScene()->add(n);
    return n;
  }
  // The time passed to each recorder() call, in firing order. The callback reaches it through the
  // fixture, so one list serves however many timers use it.
  std::vector<float> fired;
  Node::TimerFn recorder() {
    return [this](float since) { fired.push_back(since); };
  }
};

struct IntervalCase {
  const char* name;
  float interval;
  std::vector<float> frames;    // dt of each frame
  std::vector<float> expected;  // time passed to each firing
};

class TimerIntervals : public Timers, public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(TimerIntervals, FireAtMostOncePerFrameWithTheTimeSinceLastFiring) {
  const IntervalCase& c = GetParam();
  runningNode()->schedule("t", recorder(), c.interval);
  for (float dt : c.frames) step(dt);
  EXPECT_EQ(fired, c.expected);
}

// In "gathersSmallFrames" four frames of 0.125 reach 0.5 and fire, and the fifth starts a new
// count. In "overshootCarriesNothingOver" the count goes 0.375, 0.75, fires and returns to zero;
// had the extra 0.25 been kept, the third frame would already fire at 0.625. In
// "longFrameFiresOnce" a frame of 2.0 spans eight intervals but gives one call that reports the
// full 2.0.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimerIntervals,
    ::testing::Values(
        IntervalCase{"everyFrame", 0, {0.125f, 0.25f, 0.5f}, {0.125f, 0.25f, 0.5f}},
        IntervalCase{"gathersSmallFrames", 0.5f, {0.125f, 0.125f, 0.125f, 0.125f, 0.125f}, {0.5f}},
        IntervalCase{"overshootCarriesNothingOver", 0.5f, {0.375f, 0.375f, 0.375f, 0.375f}, {0.75f, 0.75f}},
        IntervalCase{"longFrameFiresOnce", 0.25f, {2.0f, 0.25f}, {2.0f, 0.25f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Timers, UnscheduleFromInsideTheCallbackStopsIt) {
  Node* n = runningNode();
  int calls = 0;
  n->schedule("once", [&, n](float) {
    ++calls;
    n->unschedule("once");
  });
  stepFrames(3);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(n->isScheduled("once"));
}

TEST_F(Timers, CallbackMayUnscheduleOthersAndAddNewOnes) {
  Node* n = runningNode();
  std::vector<std::string> log;
  n->schedule("a", [&, n](float) {
    log.push_back("a");
    // b is due later in this same frame, so dropping it here must take effect at once and not from
    // the next frame.
    n->unschedule("b");
    n->unschedule("a");
    n->schedule("c", [&](float) { log.push_back("c"); });
  });
  n->schedule("b", [&](float) { log.push_back("b"); });
  step();
  EXPECT_EQ(log, (std::vector<std::string>{"a"}));  // a new timer waits for the next frame
  step();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "c"}));
}

TEST_F(Timers, SchedulingTheSameKeyReplacesIt) {
  Node* n = runningNode();
  int first = 0, second = 0;
  n->schedule("k", [&](float) { ++first; });
  // The key is what identifies a timer, so the first callback is gone before it ever ran.
  n->schedule("k", [&](float) { ++second; });
  step();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(Timers, KeysAreMatchedByTheirTextWhereverItComesFrom) {
  Node* n = runningNode();
  int a = 0, b = 0;
  // The key is built at run time and looked up below by a literal. A match on the pointer instead
  // of the text would fail here.
  n->schedule(std::string("tick.") + "a", [&](float) { ++a; });
  n->schedule("tick.b", [&](float) { ++b; });
  EXPECT_TRUE(n->isScheduled("tick.a"));
  EXPECT_FALSE(n->isScheduled("tick.never"));
  // Unscheduling an unknown key does nothing and leaves the other timers alone.
  n->unschedule("tick.never");
  n->unschedule(std::string("tick.") + "b");
  step();
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
  // Keys belong to their node: a fresh node does not know a key scheduled on another one.
  EXPECT_FALSE(runningNode()->isScheduled("tick.a"));
}

TEST_F(Timers, PausedNodeKeepsItsTimersAndActionsStillWithoutGatheringTime) {
  Node* n = runningNode();
  n->schedule("t", recorder(), 0.5f);
  n->run(act::moveBy(1, {100, 0}));
  step(0.25f);
  n->pause();
  stepFrames(4, 0.25f);
  EXPECT_TRUE(fired.empty());
  EXPECT_FLOAT_EQ(n->x(), 25);
  n->resume();
  step(0.25f);
  // The timer had gathered 0.25 before the pause. The four paused frames add nothing, so this one
  // brings it to 0.5, where counting them would have reported 1.5. The move behaves alike, at 25
  // of 100 after the first quarter second and 50 after the second.
  EXPECT_EQ(fired, (std::vector<float>{0.5f}));
  EXPECT_FLOAT_EQ(n->x(), 50);
}

TEST_F(Timers, PausingAParentLeavesItsChildrenRunning) {
  Node* parent = runningNode();
  Node* child = Node::create();
  parent->add(child);
  int parentTicks = 0, childTicks = 0;
  parent->schedule("p", [&](float) { ++parentTicks; });
  child->schedule("c", [&](float) { ++childTicks; });
  // Pausing stops this node's own timers and does not pass down, so a whole branch has to be
  // paused node by node.
  parent->pause();
  step();
  EXPECT_EQ(parentTicks, 0);
  EXPECT_EQ(childTicks, 1);
}

TEST_F(Timers, RunOnlyInsideTheRunningScene) {
  Scene* shown = startScene();
  // Neither this node nor the waiting scene has a parent or is on stage, so without these
  // references both would be freed when the first frame ends.
  RefPtr<Node> loose(Node::create());
  RefPtr<Scene> waiting(Scene::create());
  Node* inWaiting = Node::create();
  waiting->add(inWaiting);
  int looseTicks = 0, waitingTicks = 0, shownTicks = 0;
  loose->schedule("t", [&](float) { ++looseTicks; });
  inWaiting->schedule("t", [&](float) { ++waitingTicks; });
  Node* onStage = Node::create();
  shown->add(onStage);
  onStage->schedule("t", [&](float) { ++shownTicks; });
  stepFrames(2);
  EXPECT_EQ(looseTicks, 0);
  EXPECT_EQ(waitingTicks, 0);
  EXPECT_EQ(shownTicks, 2);

  // Once its scene is shown, the waiting node starts ticking.
  director().replaceScene(waiting.get());
  step();
  EXPECT_EQ(waitingTicks, 1);
  // The replaced scene gets no further tick, not even in the frame that makes the change.
  EXPECT_EQ(shownTicks, 2);
}

TEST_F(Timers, UnscheduleAllFromInsideACallbackStopsTheRestOfTheFrame) {
  Node* n = runningNode();
  int later = 0;
  n->schedule("first", [n](float) { n->unscheduleAll(); });
  n->schedule("second", [&](float) { ++later; });
  stepFrames(2);
  // "second" was due right after "first" in the same frame, so even its first call must not
  // happen.
  EXPECT_EQ(later, 0);
  EXPECT_FALSE(n->isScheduled("first"));
}

// A steady tree is not walked again each frame to find what to step; every
// change between frames must still show in the next one.
TEST_F(Timers, ChangesBetweenSteadyFramesShowInTheNextFrame) {
  Scene* scene = startScene();
  std::string order;
  // The letter is copied into the callback because the parameter is gone once ticker returns;
  // order is shared by reference and outlives the steps.
  auto ticker = [&order](char c) { return [&order, c](float) { order += c; }; };
  Node* a = Node::create();
  Node* b = Node::create();
  scene->add(a, 1);
  scene->add(b, 2);
  a->schedule("t", ticker('a'));
  b->schedule("t", ticker('b'));
  stepFrames(2);
  EXPECT_EQ(order, "abab");

  order.clear();
  a->setZ(3);  // now drawn, and ticked, after b
  step();
  Node* c = Node::create();
  c->schedule("t", ticker('c'));
  b->add(c);  // a new child ticks from the next frame, right after its parent
  step();
  b->pause();
  step();
  b->resume();
  RefPtr<Node> kept(a);
  // Passing false keeps the timer scheduled, so a falls silent only because it has left the scene.
  a->removeFromParent(false);  // kept alive and scheduled, but out of the scene
  step();
  // One group for each frame: b before a after the change of z, then c right after its parent b,
  // then c and a while b is paused, and last b and c once a is gone.
  EXPECT_EQ(order, "ba" "bca" "ca" "bc");
}

}  // namespace
