#pragma once
// Play-rule tests: an 800 x 480 window (artwork "480x800/", cells of 80
// points), level documents written by each test into a temporary folder
// searched first, the real sheets and animations, the recording audio, an
// empty in-memory save and a seeded random source. A recording game layer
// stands in for the game screen.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "core/AppCore.h"
#include "core/ScreenSolution.h"
#include "core/Utility.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Scene.h"
#include "engine/services/Audio.h"
#include "engine/services/FileSystem.h"
#include "engine/services/KeyValueStore.h"
#include "game/ActorKinds.h"
#include "game/FoxSprite.h"
#include "game/GameBg.h"
#include "game/GameControl.h"
#include "game/GameProfile.h"
#include "game/GameSprite.h"
#include "game/HunterSprite.h"
#include "gamescreen/GameLayer.h"
#include "gamescreen/TutorialManager.h"
#include "support/EngineTest.h"
#include "support/Printers.h"
#include "support/TempDir.h"
#include "ui/SceneEx.h"

namespace rulestest {

using quorvane::MatrixElement;
using quorvane::PointF;

constexpr float kCell = 80.0f;

// The centre of a GL cell.
inline PointF centre(int c, int r) { return PointF(c * kCell + kCell * 0.5f, r * kCell + kCell * 0.5f); }

// The game screen as the controller sees it: every call is recorded.
class RecordingLayer : public GameLayer {
 public:
  static RecordingLayer* create(engine::Size size) {
    auto* layer = new RecordingLayer();
    if (!layer->init(size)) {
      delete layer;
      return nullptr;
    }
    layer->autorelease();
    return layer;
  }

  struct End {
    bool won;
    int level;
    long coins;
  };
  void levelCompleted(int level, long coins) override {
    ends.push_back({true, level, coins});
    GameLayer::levelCompleted(level, coins);
  }
  void levelUncompleted(int level, long coins) override {
    ends.push_back({false, level, coins});
    GameLayer::levelUncompleted(level, coins);
  }
  void refreshInfo() override { ++refreshes; }
  void gameControlUpdatePosition() override { ++viewMoves; }
  void showMsgGameInvalidDialog() override { ++invalidDialogs; }

  std::vector<End> ends;
  int refreshes = 0;
  int viewMoves = 0;
  int invalidDialogs = 0;

 private:
  RecordingLayer() = default;
};

// A level document: '.' open, '#' closed, 'c' open with cover, for every
// kind of the kind table in use unless `grids` names the kind. Rows top first (as documents are).
struct Level {
  std::string rootAttrs;
  std::vector<std::string> rows;
  std::map<std::string, std::vector<std::string>> grids;
  std::vector<std::string> actors;    // elements of "sprite"
  std::vector<std::string> specials;  // elements of "special"

  static std::string gridText(const std::vector<std::string>& rows) {
    std::string values;
    for (const std::string& row : rows) {
      for (char cell : row) {
        if (!values.empty()) values += "|";
        values += cell == '#' ? "0" : cell == 'c' ? "3" : "1";
      }
    }
    return values;
  }

  std::string xml() const {
    std::string doc = "<level " + rootAttrs + ">";
    doc += "<bg matrix=\"" + std::to_string(rows.front().size()) + "," + std::to_string(rows.size()) +
           "\" imgSheet=\"tiles_meadow.plist\"><layer0 imgs=\"meadow_grass_a.psd\">0,0,0,0</layer0></bg>";
    doc += "<special>";
    for (const std::string& s : specials) doc += s;
    doc += "</special><map>";
    for (const ActorKind& kind : actorkinds::current().rows()) {
      auto it = grids.find(kind.name);
      doc += "<" + kind.name + ">" + gridText(it == grids.end() ? rows : it->second) + "</" + kind.name + ">";
    }
    doc += "</map><sprite imgSheet=\"actors.plist\">";
    for (const std::string& a : actors) doc += a;
    doc += "</sprite></level>";
    return doc;
  }
};

class RulesTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_FALSE(tmpDir_.path().empty());
    std::filesystem::create_directories(tmpDir_.file("level"));
    engine::FileSystem::get().setSearchRoots({tmpDir_.path(), fixturesDir() + "/rules", assetsDir()});
    engine::Audio::shutdown();  // a fresh recording audio
    engine::KeyValueStore::get().clear();
    engine::KeyValueStore::get().open("");
    quorvane::AppCore::Setting.load();
    quorvane::AppCore::Tutorials.release();
    quorvane::ScreenSolution::reset();
    quorvane::ScreenSolution::init(kWindowSize);
    GameControl::SpriteMng.clear();
    quorvane::Utility::seedRandom(7);
    engine::SpriteFrameCache::get().addSheet("480x800/sprite.plist");
    engine::SpriteFrameCache::get().addSheet("480x800/ctrl_sprite.plist");
    // A screen scene, as the game runs in.
    scene_ = SceneEx::create();
    director().runScene(scene_);
  }

  void TearDown() override {
    quorvane::AppCore::Tutorials.release();
    engine::KeyValueStore::get().clear();
    quorvane::AppCore::Setting.load();
    quorvane::ScreenSolution::reset();
    EngineTest::TearDown();
  }

  void writeLevel(int number, const std::string& text) {
    char name[32];
    std::snprintf(name, sizeof name, "/level/%02d.xml", number);
    std::ofstream(tmpDir_.path() + name) << text;
  }

  // Writes the level as number 1 and plays it on a new recording layer.
  GameControl* play(const Level& level, int number = 1) {
    writeLevel(number, level.xml());
    return playWritten(number);
  }
  GameControl* playWritten(int number) {
    layer_ = RecordingLayer::create(kWindowSize);
    scene_->add(layer_);
    EXPECT_TRUE(layer_->loadGame(number));
    return layer_->controller();
  }

  // The actors of the level in list order.
  static GameSprite* actor(GameControl* control, size_t index) {
    return static_cast<GameSprite*>(control->sprites()->at(index));
  }
  static void placeAt(GameSprite* a, PointF p) { a->setPosition(p); }
  static engine::RecordingAudio& audio() { return *engine::Audio::recorder(); }
  static size_t countPlayed(const std::string& file) {
    size_t n = 0;
    for (const auto& call : audio().calls()) {
      if (call.op == "playEffect" && call.path == file) ++n;
    }
    return n;
  }
  // One rule tick or one movement tick at once, without stepping frames.
  static void ruleTick(GameControl* control, float dt = 0.1f) { control->doUpdate(dt); }
  static void moveTick(GameControl* control, float dt = 0.01f) { control->doSpriteMove(dt); }

  engine::Scene* scene_ = nullptr;
  RecordingLayer* layer_ = nullptr;
  testsupport::TempDir tmpDir_{"kestrune-rules"};
};

// Open rows of the given size.
inline std::vector<std::string> openRows(int columns, int rows) {
  return std::vector<std::string>(static_cast<size_t>(rows), std::string(static_cast<size_t>(columns), '.'));
}

}  // namespace rulestest
