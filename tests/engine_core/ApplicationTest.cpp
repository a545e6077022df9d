/*
 * Runs whole applications headless and checks what the run returns, which hooks were called and
 * how many frames ticked. A counting application logs its hooks and starts a scene whose timer
 * records each time step; the tests vary the options or derive from it to push events or end the
 * run from within. The exit codes tell the outcomes apart: 0 for a normal end, 1 for a failed
 * launch and 2 for an unknown backend.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class CountingApp : public Application {
 public:
  bool launched() override {
    log.push_back("launched");
    // Leaves before a scene exists, so a refused launch can't record a tick.
    if (!startOk) return false;
    Scene* scene = Scene::create();
    scene->schedule("tick", [this](float dt) { ticks.push_back(dt); });
    // A quarter is exact in binary, which lets the tests compare the recorded steps with plain
    // equality.
    Director::get().setFrameInterval(0.25f);
    Director::get().runScene(scene);
    return true;
  }
  void enteredBackground() override { log.push_back("background"); }
  void willEnterForeground() override { log.push_back("foreground"); }

  bool startOk = true;
  std::vector<std::string> log;
  std::vector<float> ticks;
};

class ApplicationRun : public EngineTest {
 public:
  // The run under test sets up its own backend from the options, so the fixture is told to install
  // none.
  ApplicationRun() : EngineTest(EngineBackend::None) {}

 protected:
  static AppOptions headless(long frames) {
    AppOptions o;
    o.backend = "null";
    o.frames = frames;
    return o;
  }
};

TEST_F(ApplicationRun, RunsTheAskedFramesAtTheFrameInterval) {
  CountingApp app;
  EXPECT_EQ(app.run(headless(3)), 0);
  EXPECT_EQ(app.log, (std::vector<std::string>{"launched"}));
  EXPECT_EQ(app.ticks, (std::vector<float>{0.25f, 0.25f, 0.25f}));
  // The loop hands everything back when it ends.
  EXPECT_EQ(director().runningScene(), nullptr);
  EXPECT_EQ(director().backend(), nullptr);
}

TEST_F(ApplicationRun, FailedLaunchStopsAtOnce) {
  CountingApp app;
  app.startOk = false;
  EXPECT_EQ(app.run(headless(3)), 1);
  EXPECT_TRUE(app.ticks.empty());
}

TEST_F(ApplicationRun, UnknownBackendIsAnError) {
  CountingApp app;
  AppOptions o = headless(1);
  o.backend = "teapot";
  EXPECT_EQ(app.run(o), 2);
  // The backend is looked up before the launch hook, so a bad name leaves the log empty.
  EXPECT_TRUE(app.log.empty());
}

TEST_F(ApplicationRun, BackgroundAndForegroundReachTheHooks) {
  struct SwitchingApp : CountingApp {
    bool launched() override {
      CountingApp::launched();
      // The events are only queued here; the hooks hear of them in the one frame that follows.
      Director::get().push({InputEvent::Kind::Background, {}, 0, {}});
      Director::get().push({InputEvent::Kind::Foreground, {}, 0, {}});
      return true;
    }
  } app;
  EXPECT_EQ(app.run(headless(1)), 0);
  EXPECT_EQ(app.log, (std::vector<std::string>{"launched", "background", "foreground"}));
}

TEST_F(ApplicationRun, EndFromInsideAFrameStopsTheLoop) {
  struct EndingApp : CountingApp {
    bool launched() override {
      CountingApp::launched();
      Director::get().runningScene()->schedule("stop", [this](float) {
        // Scheduled after "tick", so it sees the current frame already counted and ends the run in
        // frame two. If it ran first, a third tick would slip in.
        if (ticks.size() == 2) Director::get().end();
      });
      return true;
    }
  } app;
  // A limit of -1 means no limit, so this run can return only because of the call to end.
  EXPECT_EQ(app.run(headless(-1)), 0);
  EXPECT_EQ(app.ticks.size(), 2u);
}

}  // namespace
