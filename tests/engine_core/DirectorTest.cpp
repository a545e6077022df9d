/*
 * Pins down the order of work inside a frame and the moment at which one scene gives way to
 * another. Recorder scenes write their hooks, touches, drawing and destruction into one shared
 * log, and the tests compare that log with the exact sequence expected. Scenes are created
 * autoreleased, so one that nobody holds ends when the frame drains the pool. A replacement is
 * merely noted until the next frame starts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/input/Touch.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/services/MainThreadQueue.h"
#include "support/EngineTest.h"

using namespace engine;
using Log = std::vector<std::string>;

namespace {

// Writes its hooks, touches and drawing into a log; notes its own end.
class Recorder : public Scene {
 public:
  // The log is attached after construction, which is why note checks for null. The caller must
  // keep the log alive longer than the scene, because the destructor writes to it too.
  static Recorder* create(std::string name, Log* log) {
    auto* r = makeNode<Recorder>();
    r->setName(std::move(name));
    r->log_ = log;
    return r;
  }
  ~Recorder() override { note("gone"); }
  void onEnter() override {
    // Entering logs before calling the base and leaving logs after it, so what the base does falls
    // between the two entries.
    note("enter");
    Scene::onEnter();
  }
  void onEnterDone() override {
    note("done");
    Scene::onEnterDone();
  }
  void onExit() override {
    Scene::onExit();
    note("exit");
  }
  bool onTouchBegan(const Touch&) override {
    note("touch");
    return true;
  }
  void draw(Canvas&, const Affine&, uint8_t) override { note("draw"); }
  void note(const std::string& what) {
    if (log_) log_->push_back(what + ":" + name());
  }

 private:
  Log* log_ = nullptr;
};

class DirectorFrames : public EngineTest {
 protected:
  Log log;
};

TEST_F(DirectorFrames, FrameRunsQueueInputTimersDrawThenReleasePool) {
  Recorder* scene = Recorder::create("s", &log);
  director().runScene(scene);
  scene->setTouchEnabled(true);
  scene->schedule("t", [&](float) { log.push_back("timer"); });
  step();  // settle the autoreleases of setting up
  log.clear();

  Recorder::create("loose", &log);  // ends with the frame
  // The touch is sent before the work is posted, yet the log shows the queue first: the order
  // belongs to the frame, not to the callers.
  director().touchBegan({1, 1});
  MainThreadQueue::get().post([&] { log.push_back("queue"); });
  step();
  EXPECT_EQ(log, (Log{"queue", "touch:s", "timer", "draw:s", "gone:loose"}));
}

TEST_F(DirectorFrames, ReplacedSceneSwitchesAtTheStartOfTheNextFrame) {
  Recorder* first = Recorder::create("A", &log);
  director().runScene(first);
  // With no scene running yet, the first one enters at once, without waiting for a frame.
  EXPECT_EQ(log, (Log{"enter:A", "done:A"}));
  EXPECT_EQ(director().runningScene(), first);
  int firstTicks = 0, secondTicks = 0;
  first->schedule("t", [&](float) { ++firstTicks; });
  step();
  log.clear();

  Recorder* second = Recorder::create("B", &log);
  second->schedule("t", [&](float) { ++secondTicks; });
  director().replaceScene(second);
  EXPECT_EQ(director().runningScene(), first);
  EXPECT_TRUE(log.empty());

  step();
  EXPECT_EQ(director().runningScene(), second);
  // The old scene leaves before the new one enters; nobody holds it, so it
  // ends with the frame. The new scene ticks and draws in its first frame.
  EXPECT_EQ(log, (Log{"exit:A", "enter:B", "done:B", "draw:B", "gone:A"}));
  // The one tick comes from the frame before the swap. The old scene's timer doesn't fire in the
  // frame that replaces it.
  EXPECT_EQ(firstTicks, 1);
  EXPECT_EQ(secondTicks, 1);
}

TEST_F(DirectorFrames, OnlyTheLastReplacementBeforeAFrameIsShown) {
  director().runScene(Recorder::create("A", &log));
  step();
  log.clear();
  director().replaceScene(Recorder::create("B", &log));
  director().replaceScene(Recorder::create("C", &log));
  step();
  EXPECT_EQ(director().runningScene()->name(), "C");
  // B is never entered, so the only trace it leaves is its end.
  EXPECT_EQ(log, (Log{"exit:A", "enter:C", "done:C", "draw:C", "gone:B", "gone:A"}));
}

TEST_F(DirectorFrames, ReplacingWithTheShownSceneKeepsItRunning) {
  Recorder* shown = Recorder::create("A", &log);
  director().runScene(shown);
  int ticks = 0;
  shown->schedule("t", [&](float) { ++ticks; });
  director().replaceScene(Recorder::create("B", &log));
  // Asking for the shown scene again cancels the pending B. A neither exits nor enters a second
  // time, and its timer carries on.
  director().replaceScene(shown);  // changed its mind
  step();
  EXPECT_EQ(director().runningScene(), shown);
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(log, (Log{"enter:A", "done:A", "draw:A", "gone:B"}));
}

TEST_F(DirectorFrames, AHeldOldSceneSurvivesButStopsTicking) {
  Recorder* first = Recorder::create("A", &log);
  // This extra reference keeps the scene alive after the switch, so its state can still be
  // examined below.
  RefPtr<Scene> keep(first);
  director().runScene(first);
  int ticks = 0;
  first->schedule("t", [&](float) { ++ticks; });
  director().replaceScene(Scene::create());
  stepFrames(3);
  // The swap comes at the start of the first frame, before timers run, so not even one tick
  // happens.
  EXPECT_EQ(ticks, 0);
  EXPECT_FALSE(first->running());
  EXPECT_FALSE(first->isScheduled("t"));
}

TEST_F(DirectorFrames, PauseStopsTheClockButNotTheQueueOrDrawing) {
  Recorder* scene = Recorder::create("s", &log);
  director().runScene(scene);
  int ticks = 0, posted = 0;
  scene->schedule("t", [&](float) { ++ticks; });
  step(0.5f);
  director().pause();
  EXPECT_TRUE(director().paused());
  log.clear();
  MainThreadQueue::get().post([&] { ++posted; });
  stepFrames(2, 0.5f);
  // The single tick is from the step before the pause. Two more frames of 0.5 s pass without
  // moving the time from 0.5 or the frame count from 1, though both are drawn.
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(posted, 1);
  EXPECT_EQ(director().time(), 0.5);
  EXPECT_EQ(director().frames(), 1u);
  EXPECT_EQ(log, (Log{"draw:s", "draw:s"}));
  director().resume();
  step(0.5f);
  EXPECT_EQ(ticks, 2);
  // The paused second is not made up afterwards: 0.5 before the pause plus 0.5 after it gives 1.0.
  EXPECT_EQ(director().time(), 1.0);
}

TEST_F(DirectorFrames, EndAsksTheLoopToStop) {
  EXPECT_FALSE(director().ending());
  director().end();
  EXPECT_TRUE(director().ending());
}

TEST_F(DirectorFrames, FrameIntervalDefaultsToSixtiethAndCanChange) {
  EXPECT_FLOAT_EQ(director().frameInterval(), 1.0f / 60.0f);
  director().setFrameInterval(0.25f);
  EXPECT_FLOAT_EQ(director().frameInterval(), 0.25f);
}

TEST_F(DirectorFrames, NullSceneIsIgnored) {
  director().runScene(nullptr);
  director().replaceScene(nullptr);
  // The step shows that the null replacement wasn't stored for the next frame either.
  step();
  EXPECT_EQ(director().runningScene(), nullptr);
}

}  // namespace
