#pragma once
// Shared fixture for tests that need the engine: a fresh director with an
// 800x480 backend (null unless asked otherwise), empty caches, file roots and
// release pool, and helpers that step the virtual clock.
//
//   class MyTest : public EngineTest {};                       // null backend
//   class MyPixels : public EngineTest {
//    public: MyPixels() : EngineTest(EngineBackend::Surface) {}
//   };
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/render/Backend.h"
#include "engine/scene/Scene.h"
#include "engine/services/FileSystem.h"
#include "engine/services/MainThreadQueue.h"

enum class EngineBackend { None, Null, Surface };

class EngineTest : public ::testing::Test {
 public:
  static constexpr engine::Size kWindowSize{800, 480};
  static constexpr float kFrame = 1.0f / 60.0f;

  explicit EngineTest(EngineBackend backend = EngineBackend::Null) : backendKind_(backend) {}

 protected:
  void SetUp() override {
    resetEngine();
    installBackend();
  }

  void TearDown() override { resetEngine(); }

  engine::Director& director() { return engine::Director::get(); }

  // One frame of exactly dt seconds.
  void step(float dt = kFrame) { director().stepFrame(dt); }
  void stepFrames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) step(dt);
  }

  // A new empty scene, running at once (the director holds it).
  engine::Scene* startScene() {
    engine::Scene* s = engine::Scene::create();
    director().runScene(s);
    return s;
  }

  // Roots for data files.
  static std::string assetsDir() { return std::string(KESTRUNE_SOURCE_DIR) + "/assets"; }
  static std::string fixturesDir() { return KESTRUNE_FIXTURES; }
  void useAssets() { engine::FileSystem::get().setSearchRoots({assetsDir()}); }
  void useFixtures() { engine::FileSystem::get().setSearchRoots({fixturesDir()}); }

  EngineBackend backendKind() const { return backendKind_; }

  // The backend of this test's kind at `size` (null for None or on failure);
  // a test may wrap it, e.g. to draw only the frames it keeps.
  virtual std::unique_ptr<engine::Backend> makeBackend(engine::Size size) {
    switch (backendKind_) {
      case EngineBackend::None:
        return nullptr;
      case EngineBackend::Null:
        return engine::makeNullBackend(size);
      case EngineBackend::Surface:
        return engine::makeSurfaceBackend(size);
    }
    return nullptr;
  }

 private:
  void installBackend() {
    if (backendKind_ == EngineBackend::None) return;
    auto backend = makeBackend(kWindowSize);
    ASSERT_TRUE(backend) << "backend unavailable";
    director().setBackend(std::move(backend));
  }

  static void resetEngine() {
    engine::Director::get().shutdown();  // scenes, caches, backend, clock
    engine::MainThreadQueue::get().clear();
    engine::MainThreadQueue::get().setMainThread(std::this_thread::get_id());
    engine::FileSystem::get().setSearchRoots({});
    engine::ReleasePool::get().drain();
  }

  EngineBackend backendKind_;
};
