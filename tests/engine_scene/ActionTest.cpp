/*
 * Runs actions on nodes in a started scene, advances time by hand and checks the nodes' values and
 * how many actions are left. The step lengths given are binary fractions of a second, so they add
 * up without rounding and many results can be compared exactly. Two tables feed the timed and the
 * elastic tests; the others cover calls, repeats, stopping, cloning and null.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/action/Action.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

using Values = std::vector<float>;

class Actions : public EngineTest {
 protected:
  Node* runningNode() {
    Node* n = Node::create();
    startScene()->add(n);
    return n;
  }
};

// These readers turn different properties into lists of floats, so that one table and one
// comparison serve them all.
Values position(Node* n) { return {n->x(), n->y()}; }
Values scales(Node* n) { return {n->scaleX(), n->scaleY()}; }
Values opacity(Node* n) { return {float(n->opacity())}; }
Values colour(Node* n) { return {float(n->color().r), float(n->color().g), float(n->color().b)}; }

struct TimedCase {
  const char* name;
  std::function<void(Node*)> setup;
  // A factory, so the action is created inside the running test rather than along with the table.
  std::function<Action*()> make;  // lasts one second
  std::function<Values(Node*)> read;
  Values half;
  Values end;
};

// GoogleTest finds this by its name and the argument's namespace; without it a failing case would
// be printed as raw bytes.
void PrintTo(const TimedCase& c, std::ostream* os) { *os << c.name; }

class TimedActions : public Actions, public ::testing::WithParamInterface<TimedCase> {};

TEST_P(TimedActions, ReachHalfwayThenTheEndAndStop) {
  const TimedCase& c = GetParam();
  Node* n = runningNode();
  if (c.setup) c.setup(n);
  n->run(c.make());
  step(0.5f);
  EXPECT_EQ(c.read(n), c.half);
  EXPECT_EQ(n->actionCount(), 1u);
  step(0.5f);
  EXPECT_EQ(c.read(n), c.end);
  EXPECT_EQ(n->actionCount(), 0u);
  // One more step past the end, to show that a finished action no longer touches the node.
  step(0.5f);
  EXPECT_EQ(c.read(n), c.end);
}

// Opacity and colour are whole numbers, so halves round up: a fade from 255 to 0 reads 128 halfway
// (127.5), and a tint from 255 to 100 reads 178 (177.5). A group lasts as long as its longest
// member, which is why "together" still runs at half time with its y move done.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimedActions,
    ::testing::Values(
        TimedCase{"moveTo", nullptr, [] { return act::moveTo(1, {100, 50}); }, position, {50, 25}, {100, 50}},
        TimedCase{"moveBy", [](Node* n) { n->setPosition(10, 10); },
                  [] { return act::moveBy(1, {100, -10}); }, position, {60, 5}, {110, 0}},
        TimedCase{"scaleToUniform", nullptr, [] { return act::scaleTo(1, 3); }, scales, {2, 2}, {3, 3}},
        TimedCase{"scaleToXYMirroring", nullptr, [] { return act::scaleTo(1, -1, 2); }, scales, {0, 1.5f},
                  {-1, 2}},
        TimedCase{"fadeTo", nullptr, [] { return act::fadeTo(1, 55); }, opacity, {155}, {55}},
        TimedCase{"fadeIn", [](Node* n) { n->setOpacity(0); }, [] { return act::fadeIn(1); }, opacity,
                  {128}, {255}},
        TimedCase{"fadeOut", nullptr, [] { return act::fadeOut(1); }, opacity, {128}, {0}},
        TimedCase{"tintTo", nullptr, [] { return act::tintTo(1, {0, 100, 255}); }, colour,
                  {128, 178, 255}, {0, 100, 255}},
        TimedCase{"together", nullptr,
                  [] { return act::together({act::moveBy(1, {100, 0}), act::moveBy(0.5f, {0, 10})}); },
                  position, {50, 10}, {100, 10}},
        TimedCase{"sequenceCarriesTimeOver", nullptr,
                  [] {
                    // The first 0.5 s step ends the first move after 0.25 s and hands the other
                    // 0.25 s to the second, half of its length, giving (10,10). Were the rest of
                    // the step dropped, y would still be 0.
                    return act::sequence({act::moveBy(0.25f, {10, 0}), act::moveBy(0.5f, {0, 20}),
                                          act::moveBy(0.25f, {5, 0})});
                  },
                  position, {10, 10}, {15, 20}},
        TimedCase{"repeat", nullptr, [] { return act::repeat(act::moveBy(0.25f, {10, 0}), 4); }, position,
                  {20, 0}, {40, 0}},
        TimedCase{"delayThenMove", nullptr,
                  [] { return act::sequence({act::delay(0.5f), act::moveTo(0.5f, {8, 0})}); }, position,
                  {0, 0}, {8, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Actions, CallInASequenceRunsOnceInTheFrameItsTurnComes) {
  Node* n = runningNode();
  std::vector<float> seenAt;
  n->run(act::sequence({act::moveTo(0.5f, {10, 0}), act::call([&] { seenAt.push_back(n->x()); }),
                        act::moveTo(0.5f, {0, 0})}));
  step(0.25f);
  EXPECT_TRUE(seenAt.empty());
  step(0.25f);
  // The value seen is 10, so the move had reached its end before the call ran, and both happened
  // in the same frame.
  EXPECT_EQ(seenAt, (std::vector<float>{10}));
  stepFrames(4, 0.25f);
  EXPECT_EQ(seenAt.size(), 1u);
  EXPECT_FLOAT_EQ(n->x(), 0);
}

TEST_F(Actions, DelayHoldsACallUntilItsTimeHasGathered) {
  Node* n = runningNode();
  int calls = 0;
  n->run(act::sequence({act::delay(0.5f), act::call([&] { ++calls; })}));
  // Three steps make 0.375 s, short of the delay; the fourth reaches 0.5 s exactly.
  stepFrames(3, 0.125f);
  EXPECT_EQ(calls, 0);
  step(0.125f);
  EXPECT_EQ(calls, 1);
}

TEST_F(Actions, ForeverNeverEndsAndKeepsItsPhase) {
  Node* n = runningNode();
  n->run(act::forever(act::sequence({act::moveBy(0.5f, {10, 0}), act::moveBy(0.5f, {-10, 0})})));
  // 41 steps of 0.25 s are 10.25 s. A swing out and back takes 1 s and returns to 0, so the
  // remaining 0.25 s is half of the way out, x = 5.
  stepFrames(41, 0.25f);  // ten full swings and a quarter
  EXPECT_FLOAT_EQ(n->x(), 5);
  EXPECT_EQ(n->actionCount(), 1u);
}

// An instant uses up no time, so repeating it for as long as time is left would hang the frame.
// One run per frame is the rule.
TEST_F(Actions, ForeverOfAnInstantRunsOncePerFrame) {
  Node* n = runningNode();
  int calls = 0;
  n->run(act::forever(act::call([&] { ++calls; })));
  stepFrames(3);
  EXPECT_EQ(calls, 3);
}

// With no duration, progress cannot be worked out as elapsed time over length, so the end must be
// reached directly.
TEST_F(Actions, ZeroLengthActionFinishesInItsFirstFrame) {
  Node* n = runningNode();
  n->run(act::moveTo(0, {7, 7}));
  step();
  EXPECT_EQ(position(n), (Values{7, 7}));
  EXPECT_EQ(n->actionCount(), 0u);
}

struct ElasticCase {
  const char* name;
  float period;
  // Both values fit 1 + 2^(-10t) * sin(2 * pi * (t - p/4) / p) at t = 0.5. For p = 0.3 the sine is
  // 0.5, giving 1 + 0.5/32 = 1.015625, hence 101.5625.
  float atHalf;  // x at 0.5 s of a one-second move from 0 to 100
};

class ElasticActions : public Actions, public ::testing::WithParamInterface<ElasticCase> {};

TEST_P(ElasticActions, OvershootsThenSettlesOnTheTarget) {
  const ElasticCase& c = GetParam();
  Node* n = runningNode();
  n->run(act::elasticOut(act::moveTo(1, {100, 0}), c.period));
  // The peak is only sampled every 0.125 s. By the same curve the longer period gives about 107
  // and then 117, so it passes 110 at the second sample.
  float highest = 0;
  for (int i = 0; i < 4; ++i) {
    step(0.125f);
    highest = std::max(highest, n->x());
  }
  EXPECT_NEAR(n->x(), c.atHalf, 1e-3f);
  EXPECT_GT(highest, 110);  // the first swing goes well past the end
  stepFrames(4, 0.125f);
  EXPECT_FLOAT_EQ(n->x(), 100);
  EXPECT_EQ(n->actionCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, ElasticActions,
                         ::testing::Values(ElasticCase{"defaultPeriod", 0.3f, 101.5625f},
                                           ElasticCase{"longerPeriod", 0.45f, 97.6063f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The eased progress runs past the end and comes back, so some frames move the node backwards.
// Those steps must still sum to 100 from the start at 5; the tolerance allows for rounding along
// the way.
TEST_F(Actions, ElasticOfAMoveByAddsUpToTheDelta) {
  Node* n = runningNode();
  n->setPosition(5, 0);
  n->run(act::elasticOut(act::moveBy(1, {100, 0})));
  stepFrames(8, 0.125f);
  EXPECT_NEAR(n->x(), 105, 1e-3f);
}

TEST_F(Actions, StoppingByTagOrAllLeavesTheNodeWhereItIs) {
  Node* n = runningNode();
  Action* tagged = act::moveBy(1, {100, 0});
  tagged->setTag(3);
  n->run(tagged);
  n->run(act::moveBy(1, {0, 100}));
  EXPECT_EQ(n->actionByTag(3), tagged);
  step(0.5f);
  n->stopActionsByTag(3);
  EXPECT_EQ(n->actionByTag(3), nullptr);
  step(0.5f);
  // The tagged move was stopped at half its way and stays at 50, while the untagged one went on to
  // 100. The next move adds another 50 before everything is stopped.
  EXPECT_EQ(position(n), (Values{50, 100}));
  n->run(act::moveBy(1, {100, 0}));
  step(0.5f);
  n->stopAllActions();
  step(0.5f);
  EXPECT_EQ(position(n), (Values{100, 100}));
}

TEST_F(Actions, ManyActionsOnOneNodeKeepRunningAsSomeStop) {
  Node* n = runningNode();
  for (int i = 0; i < 9; ++i) {
    // Each distance is a different power of two, so the final x shows exactly which actions went
    // on. All nine add 511/2 = 255.5, then the six left add 238/2 = 119, making 374.5.
    Action* a = act::moveBy(1, {static_cast<float>(1 << i), 0});
    a->setTag(i);
    n->run(a);
  }
  step(0.5f);
  // Takes out the first, a middle and the last of the list, by tag and by pointer.
  n->stopActionsByTag(0);
  n->stopAction(n->actionByTag(4));
  n->stopActionsByTag(8);
  EXPECT_EQ(n->actionCount(), 6u);
  EXPECT_EQ(n->actionByTag(5)->tag(), 5);
  step(0.5f);
  // Halfway for everyone, all the way for those left running.
  EXPECT_EQ(position(n), (Values{511 / 2.0f + (511 - 1 - 16 - 256) / 2.0f, 0}));
}

TEST_F(Actions, ActionMayStopItselfAndItsNeighboursFromItsCallback) {
  Node* n = runningNode();
  n->run(act::moveBy(1, {0, 100}));
  // The call runs in the first frame, after the move listed before it has added 25 to y. The stop
  // also ends the sequence it is called from, so x stays 0, and the list must survive being
  // emptied while it is walked.
  n->run(act::sequence({act::call([&] { n->stopAllActions(); }), act::moveBy(1, {100, 0})}));
  n->run(act::moveBy(1, {0, 10}));  // after the call in the list, stopped before it runs
  stepFrames(3, 0.25f);
  EXPECT_EQ(n->actionCount(), 0u);
  EXPECT_EQ(position(n), (Values{0, 25}));
}

TEST_F(Actions, CloneRunsIndependentlyOnAnotherNode) {
  Node* a = runningNode();
  Node* b = Node::create();
  // Added to the scene already running; a second runningNode would start another scene.
  director().runningScene()->add(b);
  Action* original = act::sequence({act::moveBy(0.5f, {10, 0}), act::fadeOut(0.5f)});
  a->run(original);
  step(0.5f);
  // Cloned when the original is halfway, yet the copy starts from the beginning: b moves by 10
  // while a fades, and b's own fade has not begun.
  b->run(original->clone());
  step(0.5f);
  EXPECT_EQ(position(a), (Values{10, 0}));
  EXPECT_EQ(opacity(a), (Values{0}));
  EXPECT_EQ(position(b), (Values{10, 0}));
  EXPECT_EQ(opacity(b), (Values{255}));
}

TEST_F(Actions, NullIsRefused) {
  Node* n = runningNode();
  EXPECT_EQ(n->run(nullptr), nullptr);
  // A null inside a sequence is skipped and takes no time, so the move still ends at 0.5 s.
  n->run(act::sequence({nullptr, act::moveBy(0.5f, {4, 0})}));
  step(0.5f);
  EXPECT_EQ(position(n), (Values{4, 0}));
}

}  // namespace
