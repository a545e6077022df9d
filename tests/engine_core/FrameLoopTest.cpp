// The loop's sleep decision on the virtual clock: a real-time loop draws
// only when a frame would change the picture, and wakes for timers when due.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/action/Action.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/FrameLoop.h"
#include "engine/input/Touch.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/services/MainThreadQueue.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// A scene that counts how often it is drawn.
class CountedScene : public Scene {
 public:
  void draw(Canvas&, const Affine&, uint8_t) override { ++draws; }
  int draws = 0;
};

class FrameLoopSleep : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    scene = makeNode<CountedScene>();
    held = scene;
    director().runScene(scene);
  }
  // One turn a display frame later; whether it drew.
  bool turn() {
    now += kFrame;
    EXPECT_TRUE(loop.turn(now));
    return loop.drewFrame();
  }
  // Turns until nothing more is wanted (at most `limit`).
  void settle(int limit = 10) {
    for (int i = 0; i < limit && (turn() || loop.idleSeconds() == 0); ++i) {
    }
  }

  CountedScene* scene = nullptr;
  RefPtr<CountedScene> held;  // survives being replaced
  FrameLoop loop{director(), true, -1};
  double now = 100;
};

TEST_F(FrameLoopSleep, AStillSceneIsDrawnOnceThenTheLoopSleeps) {
  EXPECT_TRUE(turn());
  EXPECT_EQ(scene->draws, 1);
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(turn());
  EXPECT_EQ(scene->draws, 1);
  EXPECT_TRUE(std::isinf(loop.idleSeconds()));
  EXPECT_FALSE(director().frameWanted());
}

TEST_F(FrameLoopSleep, WorkOfEveryKindWakesItForAFrame) {
  struct Case {
    const char* what;
    std::function<void(Scene*)> cause;
  };
  Director& d = director();
  const std::vector<Case> cases = {
      {"an every-frame timer", [](Scene* s) { s->schedule("tick", [](float) {}); }},
      {"an action", [](Scene* s) { s->run(act::moveBy(1, {10, 0})); }},
      {"an animation",
       [](Scene* s) { s->run(act::forever(act::sequence({act::fadeOut(0.1f), act::fadeIn(0.1f)}))); }},
      {"a child's action",
       [](Scene* s) {
         Node* child = Node::create();
         s->add(child);
         child->run(act::delay(1));
       }},
      {"a touch", [&d](Scene*) { d.touchBegan({5, 5}); }},
      {"a key", [&d](Scene*) { d.keyReleased(kKeyBack); }},
      {"posted work", [](Scene*) { MainThreadQueue::get().post([] {}); }},
      {"a new scene", [&d](Scene*) { d.replaceScene(Scene::create()); }},
      {"a redraw", [&d](Scene*) { d.requestRedraw(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    settle();
    ASSERT_FALSE(turn());
    c.cause(scene);
    EXPECT_TRUE(director().frameWanted());
    EXPECT_TRUE(turn());
    // Leave nothing behind for the next case.
    director().runScene(scene);
    scene->stopAllActions();
    scene->removeAllChildren();
    scene->unscheduleAll();
    settle();
  }
}

TEST_F(FrameLoopSleep, AnActionKeepsFramesComingUntilItEnds) {
  settle();
  scene->run(act::moveBy(0.1f, {60, 0}));
  int drawn = 0;
  while (turn()) ++drawn;
  EXPECT_GE(drawn, 6);
  EXPECT_LE(drawn, 7);
  EXPECT_FLOAT_EQ(scene->x(), 60);
  EXPECT_FALSE(turn());
}

TEST_F(FrameLoopSleep, ASleepingLoopWakesWhenATimerIsDueAndItFiresOnTime) {
  std::vector<double> fired;
  scene->schedule("later", [&](float) { fired.push_back(now); }, 2.0f);
  settle();
  const double start = now;
  EXPECT_NEAR(loop.idleSeconds(), 2.0, 0.05);
  // The caller sleeps for what the loop says; a turn in between draws nothing.
  now += 1.0;
  EXPECT_TRUE(loop.turn(now));
  EXPECT_FALSE(loop.drewFrame());
  EXPECT_NEAR(loop.idleSeconds(), 1.0, 0.05);
  now += loop.idleSeconds();
  EXPECT_TRUE(loop.turn(now));
  EXPECT_TRUE(loop.drewFrame());
  ASSERT_EQ(fired.size(), 1u);
  EXPECT_NEAR(fired[0] - start, 2.0, 0.05);
}

TEST_F(FrameLoopSleep, APausedDirectorSleepsThroughActionsButNotThroughInput) {
  scene->run(act::forever(act::moveBy(1, {1, 0})));
  settle(2);
  director().pause();
  settle();
  EXPECT_FALSE(turn());
  EXPECT_TRUE(std::isinf(loop.idleSeconds()));
  director().touchBegan({5, 5});
  EXPECT_TRUE(turn());
  EXPECT_FALSE(turn());
  director().resume();
  EXPECT_TRUE(turn());
}

TEST_F(FrameLoopSleep, APausedNodeSleepsButItsChildrenDoNot) {
  Node* child = Node::create();
  scene->add(child);
  scene->run(act::forever(act::moveBy(1, {1, 0})));
  scene->pause();
  settle();
  EXPECT_FALSE(turn());
  child->run(act::moveBy(1, {1, 0}));
  EXPECT_TRUE(turn());
}

TEST(FrameLoopEveryTurn, HeadlessOrCountedLoopsDrawEveryTurn) {
  struct Mode {
    bool realTime;
    long limit;
  };
  for (Mode m : {Mode{false, -1}, Mode{false, 4}, Mode{true, 4}}) {
    SCOPED_TRACE(std::to_string(m.realTime) + " " + std::to_string(m.limit));
    Director& director = Director::get();
    director.shutdown();
    auto* scene = makeNode<CountedScene>();
    director.runScene(scene);
    director.setBackend(makeNullBackend({800, 480}));
    FrameLoop loop(director, m.realTime, m.limit);
    int turns = 0;
    double now = 0;
    while (turns < 4 && loop.turn(now += 1.0 / 60)) ++turns;
    EXPECT_EQ(loop.frames(), 4);
    EXPECT_EQ(scene->draws, 4);
    if (m.limit < 0) {
      EXPECT_TRUE(loop.turn(now));
    } else {
      EXPECT_FALSE(loop.turn(now)) << "a counted loop stops at its limit";
    }
    director.shutdown();
  }
}

// A window the desktop hides, unmaps or minimises is in the background as an
// unfocused one is: the game pauses and the loop sleeps until the window is
// seen again and has the focus. Window events go through SDL's queue on its
// dummy driver, as the desktop would deliver them.
class FrameLoopWindow : public EngineTest {
 public:
  FrameLoopWindow() : EngineTest(EngineBackend::None) {}
};

TEST_F(FrameLoopWindow, AHiddenOrMinimisedWindowSleepsUntilItIsSeenAgainWithTheFocus) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  auto backend = makeWindowBackend({100, 50}, "hidden", false);
  if (!backend) GTEST_SKIP() << "no SDL video driver available: " << SDL_GetError();
  // As the game does: the background pauses it, the foreground resumes it.
  struct PausingApp : Application {
    bool launched() override { return true; }
    void enteredBackground() override { Director::get().pause(); }
    void willEnterForeground() override { Director::get().resume(); }
  } app;
  director().setBackend(std::move(backend));
  director().setApplication(&app);
  auto* scene = makeNode<CountedScene>();
  scene->run(act::forever(act::moveBy(1, {1, 0})));
  director().runScene(scene);
  FrameLoop loop(director(), true, -1);
  double now = 0;
  auto turn = [&] {
    EXPECT_TRUE(loop.turn(now += 1.0 / 60));
    return loop.drewFrame();
  };
  auto send = [](std::initializer_list<Uint8> events) {
    for (Uint8 w : events) {
      SDL_Event e{};
      e.type = SDL_WINDOWEVENT;
      e.window.event = w;
      SDL_PushEvent(&e);
    }
  };
  struct Case {
    const char* what;
    std::initializer_list<Uint8> leave, stillAway, back;
  } cases[] = {
      {"hidden", {SDL_WINDOWEVENT_HIDDEN}, {}, {SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_EXPOSED}},
      {"minimised", {SDL_WINDOWEVENT_MINIMIZED}, {}, {SDL_WINDOWEVENT_RESTORED}},
      {"unfocused", {SDL_WINDOWEVENT_FOCUS_LOST}, {SDL_WINDOWEVENT_EXPOSED}, {SDL_WINDOWEVENT_FOCUS_GAINED}},
      {"hidden, then shown without the focus",
       {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_HIDDEN},
       {SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_EXPOSED},
       {SDL_WINDOWEVENT_FOCUS_GAINED}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(turn()) << "an action keeps frames coming";
    send(c.leave);
    EXPECT_TRUE(turn()) << "the event itself is a frame's input";
    EXPECT_TRUE(director().paused());
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(turn());
    EXPECT_TRUE(std::isinf(loop.idleSeconds()));
    send(c.stillAway);
    turn();  // redraws a picture the desktop spoilt, but stays asleep after
    EXPECT_TRUE(director().paused());
    EXPECT_FALSE(turn());
    send(c.back);
    EXPECT_TRUE(turn());
    EXPECT_FALSE(director().paused());
    EXPECT_TRUE(turn());
  }
  director().setApplication(nullptr);
}

}  // namespace
