/*
 * Drives the application core through real scenes and frames: its listeners, calls posted to the
 * main thread, resource loading, and pause and resume, followed by the loading scene that leads to
 * home. A post is only queued when made, so the tests post, check that nothing has run yet, and
 * then call step() to let a frame deliver it. Posts need a running scene, which is why
 * startScene() usually comes first. Small recording nodes note what arrives, and reference counts
 * show who owns a target or its data at each point.
 */
#include "core/AppCore.h"

#include <atomic>
#include <thread>

#include "CoreFixture.h"
#include "core/PausableScene.h"
#include "core/QuorvaneScene.h"
#include "engine/base/Boxed.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Scene.h"
#include "screens/HomeScene.h"

using quorvane::AppCore;
using quorvane::Listener;

namespace {

// Records what the core calls back, and on which thread.
class Probe : public engine::Node {
 public:
  static Probe* create() { return engine::makeNode<Probe>(); }
  void onND(engine::Node* node, void* data) {
    ++calls;
    lastNode = node;
    lastData = data;
    // Noted during the call itself, because a test can only ask afterwards, when it is back on its
    // own thread.
    onMain = engine::MainThreadQueue::get().onMainThread();
  }
  void onO(engine::Ref* obj) { lastObj = obj; ++calls; }
  void onPlain() { ++calls; }
  void onRef(engine::Node*, void* data) {
    ++calls;
    // The count is read while the call runs, which shows how many owners the data has at that
    // moment. The data must have been posted as a Ref for this cast to hold.
    auto* ref = static_cast<engine::Ref*>(data);
    refsSeen = ref->refCount();
  }
  int calls = 0;
  engine::Node* lastNode = nullptr;
  void* lastData = nullptr;
  engine::Ref* lastObj = nullptr;
  bool onMain = false;
  int refsSeen = 0;
};

// A game scene that notes the order of the core's background calls.
class PausingScene : public engine::Scene, public quorvane::PausableScene {
 public:
  static PausingScene* create() { return engine::makeNode<PausingScene>(); }
  void stPause() override { log.push_back("scene paused"); }
  void stResume() override {
    // Captures the music state at the moment of the call, so a test can tell whether sound came
    // back before the scene did.
    musicWasPlaying = engine::Audio::get().musicPlaying();
    log.push_back("scene resumed");
  }
  std::vector<std::string> log;
  bool musicWasPlaying = false;
};

}  // namespace

class AppCoreTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    core_ = engine::RefPtr<AppCore>(AppCore::create());
    ASSERT_TRUE(core_);
  }
  void TearDown() override {
    // The core is let go before the base fixture is taken down, the reverse of the order in
    // SetUp().
    core_.reset();
    CoreTest::TearDown();
  }
  AppCore& core() { return *core_; }

  engine::RefPtr<AppCore> core_;
};

TEST_F(AppCoreTest, StartUpRunsTheServicesInOrder) {
  EXPECT_EQ(AppCore::current(), core_.get());
  EXPECT_EQ(core().initMask(), AppCore::kInitCore);
  EXPECT_FALSE(core().isInitCompleted());
  EXPECT_EQ(quorvane::ScreenSolution::imgStd, "480x800/");
  EXPECT_EQ(setting().countOpen(), 1);
  EXPECT_EQ(AppCore::Language.langCode(), "en");
  ASSERT_NE(core().loadingListener(), nullptr);
  // The listener exists from the start but has no target, so loading can report before any screen
  // has registered.
  EXPECT_EQ(core().loadingListener()->obj(), nullptr);
  EXPECT_TRUE(core().firstView());
  EXPECT_FALSE(core().rateAsked);
  // 8 | 2 is 10, whose lowest bit is clear, so the start-up stays incomplete. The later call with
  // 1 sets the bit that counts.
  core().initComplete(8 | 2);
  EXPECT_FALSE(core().isInitCompleted());  // only bit 1 counts
  core().initComplete(1);
  EXPECT_TRUE(core().isInitCompleted());
}

TEST_F(AppCoreTest, TheLastOfTwoListenersUnderOneTagAnswers) {
  engine::RefPtr<Probe> first(Probe::create());
  engine::RefPtr<Probe> second(Probe::create());
  auto* a = new Listener(2, first.get(), quorvane::callbackND(&Probe::onND));
  auto* b = new Listener(2, second.get(), quorvane::callbackND(&Probe::onND));
  // Tag 2 is added on both sides of tag 3, so the lookup has to search by tag and prefer the
  // newest match, not just take the last entry.
  core().addListener(a);
  core().addListener(new Listener(3, first.get(), quorvane::callbackND(&Probe::onND)));
  core().addListener(b);
  EXPECT_EQ(core().getListener(2), b);
  EXPECT_EQ(core().getListener(9), nullptr);

  startScene();
  int data = 5;
  core().callListener_GL_Thread(2, &data);
  core().callListener_GL_Thread(9, &data);  // nobody: nothing happens
  EXPECT_EQ(second->calls, 0);              // posted, not yet run
  step();
  EXPECT_EQ(second->calls, 1);
  EXPECT_EQ(second->lastNode, second.get());
  EXPECT_EQ(second->lastData, &data);
  EXPECT_EQ(first->calls, 0);

  // One removal takes only the newest listener of the tag: the count falls from 3 to 2 and the
  // older one answers again.
  core().removeListener(2);
  EXPECT_EQ(core().getListener(2), a);
  EXPECT_EQ(core().listenerCount(), 2u);
  core().callListener_GL_Thread(2, &data);
  step();
  EXPECT_EQ(first->calls, 1);
  core().removeListener(2);
  // This second call finds no listener with tag 2 and must leave the one with tag 3 alone, so the
  // count ends at 1.
  core().removeListener(2);
  EXPECT_EQ(core().getListener(2), nullptr);
  EXPECT_EQ(core().listenerCount(), 1u);
}

TEST_F(AppCoreTest, APostFromAnotherThreadRunsOnceOnTheMainThread) {
  startScene();
  engine::RefPtr<Probe> probe(Probe::create());
  static int payload = 42;
  std::thread java([&] {
    core().call_GL_Thread(probe.get(), quorvane::callbackND(&Probe::onND), &payload);
  });
  // Joining first makes sure the post is queued before the frame runs. The zero count then shows
  // that the posting thread did not make the call itself.
  java.join();
  EXPECT_EQ(probe->calls, 0);
  step();
  EXPECT_EQ(probe->calls, 1);
  EXPECT_TRUE(probe->onMain);
  EXPECT_EQ(probe->lastData, &payload);
  // Further frames must not repeat the call, so a delivered post has to leave the queue.
  stepFrames(3);
  EXPECT_EQ(probe->calls, 1);
}

TEST_F(AppCoreTest, APostFromAnotherThreadForATargetThatDiesBeforeItRunsIsDropped) {
  startScene();
  Probe* probe = Probe::create();
  // This reference carries the probe past the drain of the release pool, so the release() below is
  // the last one and fixes the moment it dies. A post from another thread does not keep its target
  // alive, unlike one from the main thread.
  probe->retain();
  static int payload = 7;
  std::thread java([&] {
    core().call_GL_Thread(probe, quorvane::callbackND(&Probe::onND), &payload);
  });
  java.join();
  engine::ReleasePool::get().drain();
  probe->release();  // gone before the frame that would run the call
  step();            // would call into a freed node
  SUCCEED();
}

TEST_F(AppCoreTest, RefDataFromAnotherThreadIsHandedOverAndLetGoOnTheMainThread) {
  startScene();
  engine::RefPtr<Probe> probe(Probe::create());
  bool freed = false;
  struct Watched : engine::Ref {
    explicit Watched(bool* f) : freed(f) {}
    // The flag lives outside the object, so the test can see the destruction without touching
    // freed memory.
    ~Watched() override { *freed = true; }
    bool* freed;
  };
  std::thread java([&] {
    // Made on this thread; its one reference goes with the post.
    core().call_GL_Thread(probe.get(), quorvane::callbackND(&Probe::onRef), new Watched(&freed));
  });
  java.join();
  EXPECT_FALSE(freed);
  step();
  EXPECT_EQ(probe->calls, 1);
  EXPECT_EQ(probe->refsSeen, 1);
  EXPECT_TRUE(freed);
}

TEST_F(AppCoreTest, PlainPostsRunOnTheMainThreadWhileAScreenIsUp) {
  int runs = 0;
  // A post dropped for want of a scene is not kept for later: once a scene is up, runs reaches 1,
  // not 2.
  core().post_GL_Thread([&] { ++runs; });  // no scene: dropped
  step();
  startScene();
  std::thread java([&] { core().post_GL_Thread([&] { ++runs; }); });
  java.join();
  EXPECT_EQ(runs, 0);
  step();
  EXPECT_EQ(runs, 1);
}

TEST_F(AppCoreTest, PostedRefDataStaysAliveUntilTheCallHasRun) {
  startScene();
  engine::RefPtr<Probe> probe(Probe::create());
  engine::Ref* data = new engine::Ref();  // the poster's own reference
  // On the main thread the post adds its own reference. The count goes from 1 to 2 here and back
  // to 1 when the poster releases, which is the 1 seen during the call.
  core().call_GL_Thread(probe.get(), quorvane::callbackND(&Probe::onRef), data);
  data->release();  // the poster lets go before the call runs
  step();
  EXPECT_EQ(probe->calls, 1);
  EXPECT_EQ(probe->refsSeen, 1);  // held by the post alone, released after
}

TEST_F(AppCoreTest, AMainThreadPostKeepsItsTargetAlive) {
  struct Counted : engine::Node {
    // The counter sits outside the node, because the post may hold the last reference and the node
    // may be gone once the call has run.
    int* runs = nullptr;
    void hit() { ++*runs; }
  };
  startScene();
  int runs = 0;
  auto* target = new Counted();
  target->runs = &runs;
  core().call_GL_Thread(target, quorvane::callback(&Counted::hit));
  target->release();  // its owner lets go before the call is due
  step();
  EXPECT_EQ(runs, 1);
}

TEST_F(AppCoreTest, PostsWithoutARunningSceneAreDropped) {
  engine::RefPtr<Probe> probe(Probe::create());
  core().call_GL_Thread(probe.get(), quorvane::callback(&Probe::onPlain));
  engine::Ref* data = new engine::Ref();
  // Even a post that is dropped must balance its hold on the data, or the count checked below
  // would be 2.
  core().call_GL_Thread(probe.get(), quorvane::callbackND(&Probe::onRef), data);
  step();
  EXPECT_EQ(probe->calls, 0);
  EXPECT_EQ(data->refCount(), 1);  // the dropped post still let go
  data->release();
  startScene();
  // The probe ends at one call, not two or more, so the posts dropped earlier are not replayed
  // when a scene starts.
  core().call_GL_Thread(probe.get(), quorvane::callback(&Probe::onPlain));
  step();
  EXPECT_EQ(probe->calls, 1);
}

TEST_F(AppCoreTest, ListenersCallOnlyWhatTheyHold) {
  engine::RefPtr<Probe> probe(Probe::create());
  engine::Ref* obj = new engine::Ref();
  Listener empty;
  empty.doCallBackO(obj);
  empty.doCallBackND(probe.get(), nullptr);
  Listener objectOnly(probe.get(), quorvane::callbackO(&Probe::onO));
  // The listener holds a callback of the other kind, so this call must do nothing and must not
  // fall back to onO().
  objectOnly.doCallBackND(probe.get(), nullptr);
  EXPECT_EQ(probe->calls, 0);
  objectOnly.doCallBackO(obj);
  EXPECT_EQ(probe->lastObj, obj);
  EXPECT_EQ(objectOnly.tagId(), 0);

  // The component is retained while held and released with the listener.
  {
    Listener holder;
    holder.component(obj);
    EXPECT_EQ(obj->refCount(), 2);
    // Setting the same component again must leave the count at 2. Setting null gives the reference
    // back, and the last set leaves one for the destructor to release.
    holder.component(obj);
    EXPECT_EQ(obj->refCount(), 2);
    holder.component(nullptr);
    EXPECT_EQ(obj->refCount(), 1);
    holder.component(obj);
  }
  EXPECT_EQ(obj->refCount(), 1);
  obj->release();
}

TEST_F(AppCoreTest, LoadingReportsHalfThenWholeAndSetsBitOne) {
  engine::RefPtr<Probe> probe(Probe::create());
  std::vector<float> progress;
  struct Recorder : engine::Node {
    std::vector<float>* seen = nullptr;
    void report(engine::Node*, void* data) { seen->push_back(*static_cast<float*>(data)); }
  };
  engine::RefPtr<Recorder> recorder(engine::makeNode<Recorder>());
  // Must be set before loading, since report() writes through this pointer without a check.
  recorder->seen = &progress;
  core().setListener(recorder.get(), quorvane::callbackND(&Recorder::report));
  // Both reports arrive inside this call, with no step() in between. The float is copied at once
  // in report(), so its address need not outlive the callback.
  core().doLoadResource();
  EXPECT_EQ(progress, (std::vector<float>{0.5f, 1.0f}));
  EXPECT_TRUE(core().isInitCompleted());
  EXPECT_NE(engine::SpriteFrameCache::get().find("btn_bg_rect.psd"), nullptr);
}

TEST_F(AppCoreTest, ComingBackReloadsTheSheetsAndResumesTheSceneLast) {
  PausingScene* scene = PausingScene::create();
  director().runScene(scene);
  AppCore::Sound.playBg("sound/bg.mp3");
  core().doLoadResource();
  // With the cache emptied, only a reload during stResume() can make the frame below available
  // again.
  engine::SpriteFrameCache::get().clear();

  core().stPause();
  EXPECT_TRUE(director().paused());
  EXPECT_TRUE(audio().musicPaused());
  EXPECT_EQ(scene->log, std::vector<std::string>{"scene paused"});

  core().stResume();
  EXPECT_FALSE(director().paused());
  EXPECT_NE(engine::SpriteFrameCache::get().find("btn_bg_rect.psd"), nullptr);
  // True only if the music was already playing when stResume() reached the scene, so the scene has
  // to be told after the sound is back.
  EXPECT_TRUE(scene->musicWasPlaying);
  EXPECT_EQ(scene->log, (std::vector<std::string>{"scene paused", "scene resumed"}));
}

// The application hands the loading scene its home scene, as main() does.
class LoadingSceneTest : public AppCoreTest {
 protected:
  void SetUp() override {
    AppCoreTest::SetUp();
    // A function is handed over, not a finished scene, so home is built only when the loading
    // scene asks for it.
    QuorvaneScene::nextScene([] { return HomeScene::create(); });
  }
  void TearDown() override {
    // The setting is static and would otherwise carry over into later tests.
    QuorvaneScene::nextScene(nullptr);
    AppCoreTest::TearDown();
  }
};

TEST_F(LoadingSceneTest, LaysOutLogoTrackAndBlock) {
  engine::Scene* scene = QuorvaneScene::createScene();
  ASSERT_NE(scene, nullptr);
  // The cast relies on the layer being the first child of the scene that createScene() returns.
  auto* layer = static_cast<QuorvaneScene*>(scene->children().front());
  const engine::Rect logo = layer->logo()->boundingBox();
  EXPECT_FLOAT_EQ(layer->logo()->x(), 400);
  EXPECT_FLOAT_EQ(layer->logo()->y(), 264);  // 240 + 24
  EXPECT_GT(logo.size.width, 0);
  EXPECT_FLOAT_EQ(layer->track()->x(), logo.minX());
  // The height is cut to a whole number: a logo bottom of 199.5 gives 175.5, so the track sits at
  // 175.
  EXPECT_FLOAT_EQ(layer->track()->y(), static_cast<int>(logo.minY() - 24));
  EXPECT_EQ(layer->track()->contentSize(), engine::Size(logo.size.width, 4));
  EXPECT_EQ(layer->block()->contentSize(), engine::Size(8, 4));
  EXPECT_EQ(layer->block()->anchor(), engine::Vec2(0.5f, 0));
  EXPECT_EQ(layer->block()->z(), 1);
  EXPECT_EQ(layer->color(), (engine::Color3{255, 255, 255}));
  EXPECT_EQ(layer->block()->color(), (engine::Color3{150, 150, 150}));
}

TEST_F(LoadingSceneTest, ATapBeforeLoadingSendsTheBlockBack) {
  // Not on screen yet, so the sheets have not been asked for.
  engine::RefPtr<QuorvaneScene> layer(QuorvaneScene::create());
  // Moved 50 to the right first, so that a return to the left edge can be told from never having
  // moved.
  layer->block()->setX(layer->logo()->boundingBox().minX() + 50);
  EXPECT_TRUE(layer->onTouchBegan({}));
  EXPECT_FLOAT_EQ(layer->block()->x(), layer->logo()->boundingBox().minX());
  // A single action means the tap restarts the sweep instead of stacking a second one on top.
  EXPECT_EQ(layer->block()->actionCount(), 1u);
  startScene();
  step();
  EXPECT_EQ(dynamic_cast<HomeScene*>(director().runningScene()), nullptr);
}

TEST_F(LoadingSceneTest, ATapAfterLoadingGoesHomeAtOnce) {
  director().runScene(QuorvaneScene::createScene());
  // No frame has run yet, so loading happens within runScene() itself.
  EXPECT_TRUE(core().isInitCompleted());  // loaded as it entered the screen
  EXPECT_EQ(core().loadingListener()->obj(), nullptr);  // emptied at 1.0
  step();
  director().touchBegan({400, 240});
  step();
  step();
  EXPECT_NE(dynamic_cast<HomeScene*>(director().runningScene()), nullptr);
  EXPECT_EQ(audio().musicPath(), "sound/bg.mp3");
}

TEST_F(LoadingSceneTest, TheFirstSweepHandsOverToHome) {
  director().runScene(QuorvaneScene::createScene());
  auto* layer = static_cast<QuorvaneScene*>(director().runningScene()->children().front());
  // Copied now because layer is a raw pointer that must not be used once home has replaced the
  // loading scene.
  const float right = layer->logo()->boundingBox().maxX();
  stepFrames(30);
  EXPECT_GT(layer->block()->x(), layer->logo()->boundingBox().minX());
  EXPECT_LT(layer->block()->x(), right);
  // Together with the 30 frames above this makes 62, enough for the block to finish its first
  // sweep and the scene to change.
  stepFrames(32);
  EXPECT_NE(dynamic_cast<HomeScene*>(director().runningScene()), nullptr);
}

TEST_F(LoadingSceneTest, ComingBackAfterLoadingReportsToNobody) {
  director().runScene(QuorvaneScene::createScene());
  stepFrames(62);  // the loading scene is gone
  ASSERT_NE(dynamic_cast<HomeScene*>(director().runningScene()), nullptr);
  EXPECT_EQ(core().loadingListener()->obj(), nullptr);
  // Emptied so that coming back has to load the sheets again, and thus report progress while no
  // loading scene exists.
  engine::SpriteFrameCache::get().clear();
  core().stPause();
  core().stResume();  // a report to the old scene would touch freed memory
  EXPECT_NE(engine::SpriteFrameCache::get().find("btn_bg_rect.psd"), nullptr);
  EXPECT_TRUE(audio().musicPlaying());
  step();
  EXPECT_NE(dynamic_cast<HomeScene*>(director().runningScene()), nullptr);
}

TEST_F(LoadingSceneTest, PreloadsSoundsAndSetsVolumesOnEntry) {
  // Earlier calls are cleared before the scene starts, because the preloads happen on entry,
  // without a step().
  audio().clearCalls();
  director().runScene(QuorvaneScene::createScene());
  std::vector<std::string> preloaded;
  for (const auto& call : audio().calls()) {
    // rfind() with position 0 matches only at the start, so this accepts each operation whose name
    // begins with "preload". The paths keep their order, which the comparison below also checks.
    if (call.op.rfind("preload", 0) == 0) preloaded.push_back(call.path);
  }
  EXPECT_EQ(preloaded, (std::vector<std::string>{"sound/bg.mp3", "sound/bg_game.mp3", "sound/menu.mp3"}));
  EXPECT_FLOAT_EQ(audio().effectsVolume(), 0.5f);
  EXPECT_FLOAT_EQ(audio().musicVolume(), 0.5f);
}
