#pragma once
// The game's assets and sprite sheet at a chosen window size, the recording
// audio, a fresh save in a temporary folder, English texts and a running
// SceneEx; helpers that touch the screen through the director's input.
#include <gtest/gtest.h>

#include <string>

#include "core/AppCore.h"
#include "core/ScreenSolution.h"
#include "engine/render/SpriteFrame.h"
#include "engine/services/Audio.h"
#include "engine/services/KeyValueStore.h"
#include "support/EngineTest.h"
#include "support/TempDir.h"
#include "ui/SceneEx.h"

class UiTest : public EngineTest {
 public:
  explicit UiTest(EngineBackend backend = EngineBackend::Null, engine::Size window = kWindowSize)
      : EngineTest(backend), window_(window) {}

 protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (window_ != kWindowSize) {
      auto backend = makeBackend(window_);
      ASSERT_TRUE(backend);
      director().setBackend(std::move(backend));
    }
    useAssets();
    engine::Audio::shutdown();  // a fresh recording audio
    ASSERT_FALSE(dataDir_.path().empty());
    engine::KeyValueStore::get().clear();
    engine::KeyValueStore::get().open(dataDir_.file("kestrune.store"));
    quorvane::ScreenSolution::reset();
    quorvane::ScreenSolution::init();
    quorvane::AppCore::Setting.load();
    ASSERT_TRUE(quorvane::AppCore::Language.load("en"));
    ASSERT_TRUE(engine::SpriteFrameCache::get().addSheet(
        quorvane::ScreenSolution::getImgStd("sprite.plist")));
    scene = SceneEx::create();
    ASSERT_NE(scene, nullptr);
    director().runScene(scene);
    step();
  }

  void TearDown() override {
    scene = nullptr;
    EngineTest::TearDown();
    engine::KeyValueStore::get().clear();
    engine::KeyValueStore::get().open("");
    quorvane::ScreenSolution::reset();
  }

  static engine::RecordingAudio& audio() { return *engine::Audio::recorder(); }
  engine::Size window() const { return window_; }

  // The window point at the centre of a node's content.
  static engine::Vec2 centreOf(const engine::Node* n) {
    const engine::Size s = n->contentSize();
    return n->toWorld({s.width * 0.5f, s.height * 0.5f});
  }
  // Down and up at one point, a frame each.
  void tap(engine::Vec2 p) {
    director().touchBegan(p);
    step();
    director().touchEnded(p);
    step();
  }
  void tap(const engine::Node* n) { tap(centreOf(n)); }
  // Down at `from`, `frames` equal moves a frame apart, up at the end.
  void drag(engine::Vec2 from, engine::Vec2 to, int frames) {
    director().touchBegan(from);
    step();
    for (int i = 1; i <= frames; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(frames);
      director().touchMoved(from + (to - from) * t);
      step();
    }
    director().touchEnded(to);
    step();
  }

  SceneEx* scene = nullptr;

 private:
  engine::Size window_;
  testsupport::TempDir dataDir_{"kestrune-ui"};
};
