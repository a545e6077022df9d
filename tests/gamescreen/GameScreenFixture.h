#pragma once
// The game screen as the player meets it: the real assets and levels (plus
// levels a test writes into a scratch folder searched first), a fresh save,
// English texts, the recording audio, no tutorial unless a test loads one,
// and a running GameScene. Touches and keys go through the director's input.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "core/AppCore.h"
#include "core/ScreenSolution.h"
#include "core/Utility.h"
#include "engine/render/SpriteFrame.h"
#include "engine/services/Audio.h"
#include "engine/services/FileSystem.h"
#include "engine/services/KeyValueStore.h"
#include "game/GameControl.h"
#include "gamescreen/GameLayer.h"
#include "gamescreen/GameScene.h"
#include "rules/RulesFixture.h"
#include "ui/Button.h"
#include "support/EngineTest.h"
#include "support/TempDir.h"
#include "ui/DialogBase.h"
#include "ui/SceneEx.h"

namespace gamescreentest {

using quorvane::AppCore;
using quorvane::PointF;
using quorvane::ScreenSolution;
using rulestest::Level;

class GameScreenTest : public EngineTest {
 public:
  explicit GameScreenTest(EngineBackend backend = EngineBackend::Null, engine::Size window = kWindowSize)
      : EngineTest(backend), window_(window) {}

 protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (window_ != kWindowSize) {
      auto backend = backendKind() == EngineBackend::Surface ? engine::makeSurfaceBackend(window_)
                                                               : engine::makeNullBackend(window_);
      ASSERT_TRUE(backend);
      director().setBackend(std::move(backend));
    }
    ASSERT_FALSE(dir_.path().empty());
    dir_.write("assets/level/.keep", "");  // the root exists before any level is written
    engine::FileSystem::get().setSearchRoots({dir_.file("assets"), assetsDir()});
    engine::Audio::shutdown();  // a fresh recording audio
    engine::KeyValueStore::get().clear();
    engine::KeyValueStore::get().open(dir_.file("kestrune.store"));
    ScreenSolution::reset();
    ScreenSolution::init();
    AppCore::Setting.load();
    applySoundOptions();
    ASSERT_TRUE(AppCore::Language.load("en"));
    AppCore::Tutorials.release();
    GameControl::SpriteMng.clear();
    quorvane::Utility::seedRandom(7);
    ASSERT_TRUE(engine::SpriteFrameCache::get().addSheet(ScreenSolution::getImgStd("sprite.plist")));
  }

  void TearDown() override {
    scene = nullptr;
    layer = nullptr;
    EngineTest::TearDown();
    AppCore::Tutorials.release();
    engine::KeyValueStore::get().clear();
    engine::KeyValueStore::get().open("");
    AppCore::Setting.load();
    applySoundOptions();
    ScreenSolution::reset();
  }

  // The fresh save's options, so that one test's volume does not leak into the next.
  static void applySoundOptions() {
    AppCore::Sound.setEffectStatus(AppCore::Setting.soundEffect());
    AppCore::Sound.setBgVolume(AppCore::Setting.soundBg());
  }

  // A running game scene playing `level`, as the level screen opens it.
  GameLayer* startGame(int level) {
    scene = GameScene::create();
    EXPECT_NE(scene, nullptr);
    if (!scene) return nullptr;
    EXPECT_TRUE(scene->load(level));
    director().runScene(scene);
    step();
    layer = scene->gameLayer();
    return layer;
  }
  GameControl* control() const { return layer ? layer->controller() : nullptr; }

  // --- levels -------------------------------------------------------------
  void writeLevel(int number, const std::string& xml) {
    dir_.write(quorvane::Utility::formatString("assets/level/%02d.xml", number), xml);
  }
  // A shipped level with other limits and quotas on its root element.
  static std::string shippedLevelWith(int number, const std::string& rootAttrs) {
    std::ifstream in(assetsDir() + quorvane::Utility::formatString("/level/%02d.xml", number));
    std::stringstream text;
    text << in.rdbuf();
    std::string doc = text.str();
    const size_t start = doc.find("<level");
    const size_t end = doc.find('>', start);
    if (start == std::string::npos || end == std::string::npos) return "";
    return doc.substr(0, start) + "<level " + rootAttrs + ">" + doc.substr(end + 1);
  }
  // An open meadow of 10 x 6 cells (the whole window), the fox at UI cell
  // (1, 2), quick enough to cross a cell in a third of a second.
  static Level openMeadow(const std::string& rootAttrs) {
    Level level;
    level.rootAttrs = rootAttrs;
    level.rows = rulestest::openRows(10, 6);
    level.actors = {R"(<fox pos="1,2" vrun="300" vwalk="100"/>)", R"(<duck pos="8,5"/>)"};
    return level;
  }
  void writeTutorial(const std::string& xml) {
    dir_.write("assets/tutorial.xml", xml);
    ASSERT_TRUE(AppCore::Tutorials.load("tutorial.xml"));
  }

  // --- play -----------------------------------------------------------------
  // Every quota caught: the next rule tick wins the level.
  void winLevel() {
    int* counters = control()->countSprite();
    for (int t = 0; t < GameControl::kTypes; ++t) counters[t] = 0;
    control()->doUpdate(0.1f);
  }
  DialogBase* dialog() const { return scene ? scene->getCurrentDialog() : nullptr; }
  int dialogTag() const { return dialog() ? dialog()->tag() : -1; }

  // The window point of a map point of the current controller.
  engine::Vec2 onScreen(PointF mapPoint) const {
    const engine::Vec2 origin = control()->position();
    return {origin.x + mapPoint.x, origin.y + mapPoint.y};
  }
  engine::Vec2 uiCell(const char* cell) const {
    const quorvane::MatrixElement m = control()->convertUI2GL(cell);
    return onScreen(control()->getCenterCell(&m));
  }

  // --- input ----------------------------------------------------------------
  static engine::Vec2 centreOf(const engine::Node* n) {
    const engine::Size s = n->contentSize();
    return n->toWorld({s.width * 0.5f, s.height * 0.5f});
  }
  void tap(engine::Vec2 p) {
    director().touchBegan(p);
    step();
    director().touchEnded(p);
    step();
  }
  void tap(const engine::Node* n) { tap(centreOf(n)); }
  // A button of the dialog on top, by tag.
  void tapDialogButton(int tag) {
    ASSERT_NE(dialog(), nullptr);
    engine::Node* button = findByTag(dialog(), tag);
    ASSERT_NE(button, nullptr) << "no button " << tag;
    tap(button);
  }
  void drag(engine::Vec2 from, engine::Vec2 to) {
    director().touchBegan(from);
    step();
    director().touchMoved(to);
    step();
    director().touchEnded(to);
    step();
  }
  void backKey() {
    director().keyReleased(engine::kKeyBack);
    step();
  }
  static engine::Node* findByTag(engine::Node* root, int tag) {
    for (engine::Node* child : root->children()) {
      if (dynamic_cast<engine::MenuItem*>(child) && child->tag() == tag) return child;
      if (engine::Node* found = findByTag(child, tag)) return found;
    }
    return nullptr;
  }
  static engine::RecordingAudio& audio() { return *engine::Audio::recorder(); }
  engine::Size window() const { return window_; }
  const testsupport::TempDir& dir() const { return dir_; }

  GameScene* scene = nullptr;
  GameLayer* layer = nullptr;

 private:
  engine::Size window_;
  testsupport::TempDir dir_{"kestrune-gamescreen"};
};

}  // namespace gamescreentest
