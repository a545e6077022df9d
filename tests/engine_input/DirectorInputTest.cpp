/*
 * Sends keys and touches through the director and checks that they reach the right layers of the
 * running scene. Input is queued when it is reported and handed out by the next frame, so each
 * test steps once before it looks. Each test also installs its own null backend and shuts the
 * shared director down at the end.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/input/Touch.h"
#include "engine/render/Backend.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

class KeyLayer : public Layer {
 public:
  void onKeyReleased(int code) override { codes.push_back(code); }
  std::vector<int> codes;
};

}  // namespace

TEST(DirectorInput, BackAndBackspaceReachOnlyLayersWithKeysEnabled) {
  Director& director = Director::get();
  director.setBackend(makeNullBackend({800, 480}));
  Scene* scene = Scene::create();
  auto* listening = makeNode<KeyLayer>();
  auto* deaf = makeNode<KeyLayer>();
  ASSERT_NE(scene, nullptr);
  ASSERT_NE(listening, nullptr);
  ASSERT_NE(deaf, nullptr);
  listening->setKeysEnabled(true);
  scene->add(listening);
  scene->add(deaf);
  director.runScene(scene);
  // This frame carries no input; it gets the scene going before the first key is sent.
  director.stepFrame(1.0f / 60);

  director.keyReleased(kKeyBack);
  director.keyReleased(kKeyBackspace);
  director.stepFrame(1.0f / 60);
  // Both keys were queued before a single frame, and they arrive in the order they were released.
  EXPECT_EQ(listening->codes, (std::vector<int>{kKeyBack, kKeyBackspace}));
  EXPECT_TRUE(deaf->codes.empty());

  listening->setKeysEnabled(false);
  director.keyReleased(kKeyBack);
  director.stepFrame(1.0f / 60);
  // Still the two codes from before: a layer can stop listening while its scene runs.
  EXPECT_EQ(listening->codes.size(), 2u);
  director.shutdown();
}

TEST(DirectorInput, RoutesTouchesToTheRunningScene) {
  class Pad : public Layer {
   public:
    bool onTouchBegan(const Touch& t) override {
      start = t.start;
      // Claims the touch; the end of a touch goes to the node that took its beginning.
      return true;
    }
    void onTouchEnded(const Touch& t) override { end = t.location; }
    Vec2 start, end;
  };
  Director& director = Director::get();
  director.setBackend(makeNullBackend({800, 480}));
  Scene* scene = Scene::create();
  auto* pad = makeNode<Pad>();
  ASSERT_NE(pad, nullptr);
  pad->setTouchEnabled(true);
  scene->add(pad);
  director.runScene(scene);
  director.stepFrame(1.0f / 60);
  director.touchBegan({10, 20});
  director.touchMoved({30, 40});
  director.touchEnded({50, 60});
  // The whole gesture goes through in this one frame, so a quick tap between two frames isn't
  // lost.
  director.stepFrame(1.0f / 60);
  // The starting point is kept apart from the current location, so later moves don't alter it.
  EXPECT_EQ(pad->start, Vec2(10, 20));
  EXPECT_EQ(pad->end, Vec2(50, 60));
  director.shutdown();
}
