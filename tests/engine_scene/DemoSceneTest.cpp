/*
 * Runs the demo scene under the director, frame by frame, first without assets and then with them.
 * A test shows the scene, steps frames or taps, and then reads the scene's sprites, button,
 * caption and hop count. The last fixture swaps in a drawing backend so that a frame can be saved
 * as a picture.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "engine/demo/DemoScene.h"
#include "engine/input/Menu.h"
#include "engine/render/Backend.h"
#include "engine/scene/Sprite.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class Demo : public EngineTest {
 protected:
  DemoScene* show() {
    DemoScene* demo = DemoScene::create("Kestrune");
    EXPECT_NE(demo, nullptr);
    director().runScene(demo);
    return demo;
  }
  void tap(Vec2 p) {
    director().touchBegan(p);
    director().touchEnded(p);
    // The frame after the pair gives the scene a chance to act on the touch before the caller
    // checks anything.
    step();
  }
};

TEST_F(Demo, MovesItsSpritesWithoutAnyAssets) {
  DemoScene* demo = show();
  ASSERT_GE(demo->spriteCount(), 3u);
  EXPECT_EQ(demo->caption(), nullptr);  // no font without the assets folder
  Sprite* first = demo->sprite(0);
  const Vec2 start = first->position();
  const float turn = first->rotation();
  stepFrames(10);
  EXPECT_NE(first->position(), start);
  EXPECT_NE(first->rotation(), turn);
}

TEST_F(Demo, ButtonMakesTheSpritesHop) {
  DemoScene* demo = show();
  step();
  ASSERT_NE(demo->button(), nullptr);
  const float rest = demo->sprite(0)->scaleY();
  // The point is given in the button's own space and converted, so the tap lands on the button
  // wherever the layout puts it.
  tap(demo->button()->toWorld({10, 10}));
  EXPECT_EQ(demo->hops(), 1);
  stepFrames(3);
  EXPECT_GT(demo->sprite(0)->scaleY(), rest);
  stepFrames(60);
  // The tolerance allows for rounding left by scaling up and back.
  EXPECT_NEAR(demo->sprite(0)->scaleY(), rest, 1e-4f);
  tap({1, 479});  // far from the button
  EXPECT_EQ(demo->hops(), 1);
}

TEST_F(Demo, ShowsACaptionWhenTheFontsAreThere) {
  useAssets();
  DemoScene* demo = show();
  ASSERT_NE(demo->caption(), nullptr);
  stepFrames(40);
  EXPECT_EQ(demo->caption()->opacity(), 255);
}

class DemoPixels : public Demo {
 protected:
  void SetUp() override {
    Demo::SetUp();
    // This comes after the base set-up so that it replaces the backend chosen there.
    director().setBackend(makeSurfaceBackend(kWindowSize));
    ASSERT_NE(director().backend(), nullptr);
  }
};

TEST_F(DemoPixels, DrawsAScreenshot) {
  useAssets();
  show();
  stepFrames(30);
  const std::string out = (std::filesystem::temp_directory_path() / "kestrune_demo_test.png").string();
  ASSERT_TRUE(director().backend()->saveScreenshot(out));
  EXPECT_GT(std::filesystem::file_size(out), 1000u);
  // Setting KESTRUNE_KEEP_SHOT in the environment leaves the picture in the temporary directory.
  if (!getenv("KESTRUNE_KEEP_SHOT")) std::remove(out.c_str());
}

}  // namespace
