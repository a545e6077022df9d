#pragma once
// Map and actor tests: an 800 x 480 window (artwork "480x800/", cells of
// 80 points), data files from tests/fixtures/game first and assets second,
// and level documents owned by the test.
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/ScreenSolution.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Scene.h"
#include "engine/services/FileSystem.h"
#include "game/GameBg.h"
#include "support/EngineTest.h"
#include "support/Printers.h"
#include "xml/XmlNode.h"
#include "xml/XmlParser.h"

namespace worldtest {

class WorldTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    quorvane::ScreenSolution::reset();
    quorvane::ScreenSolution::init(kWindowSize);
    engine::FileSystem::get().setSearchRoots({fixturesDir() + "/game", assetsDir()});
    scene_ = startScene();
  }
  void TearDown() override {
    docs_.clear();
    quorvane::ScreenSolution::reset();
    EngineTest::TearDown();
  }

  quorvane::XmlNode* keep(quorvane::XmlNode* doc) {
    if (doc) docs_.emplace_back(doc);
    return doc;
  }
  quorvane::XmlNode* parseText(const std::string& text) {
    return keep(quorvane::XmlParser::parseText(text));
  }
  quorvane::XmlNode* parseFile(const std::string& path) {
    return keep(quorvane::XmlParser::parseFile(path));
  }

  // A new map in the running scene, sized to the window.
  GameBg* newMap() {
    GameBg* map = GameBg::create();
    map->setViewSize(kWindowSize);
    scene_->add(map);
    return map;
  }
  GameBg* loadMap(quorvane::XmlNode* doc) {
    GameBg* map = newMap();
    std::string error;
    EXPECT_TRUE(map->loadLevel(doc, &error)) << error;
    return map;
  }

  static engine::SpriteFrame* frame(const std::string& name) {
    return engine::SpriteFrameCache::get().find(name);
  }

  engine::Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<quorvane::XmlNode>> docs_;
};

// A level whose fox grid is drawn top row first, '1' open and '0' closed.
inline std::string gridLevel(const std::vector<std::string>& rowsTopFirst) {
  const size_t columns = rowsTopFirst.front().size();
  std::string values;
  for (const std::string& row : rowsTopFirst) {
    for (char cell : row) {
      if (!values.empty()) values += "|";
      values += cell;
    }
  }
  return "<level><bg matrix=\"" + std::to_string(columns) + "," + std::to_string(rowsTopFirst.size()) +
         "\" imgSheet=\"tiles_test.plist\"><ground imgs=\"t_a.psd\"></ground></bg>"
         "<map><fox>" + values + "</fox></map></level>";
}

}  // namespace worldtest
