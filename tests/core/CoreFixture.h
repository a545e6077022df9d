#pragma once
// An engine with the game's assets, the recording audio and a fresh save
// file in a temporary folder; the core's settings start from that file.
#include <gtest/gtest.h>

#include <string>

#include "core/AppCore.h"
#include "core/ScreenSolution.h"
#include "engine/services/Audio.h"
#include "engine/services/KeyValueStore.h"
#include "support/EngineTest.h"
#include "support/TempDir.h"

class CoreTest : public EngineTest {
 public:
  using EngineTest::EngineTest;

 protected:
  void SetUp() override {
    EngineTest::SetUp();
    useAssets();
    engine::Audio::shutdown();  // a fresh recording audio
    ASSERT_FALSE(dataDir_.path().empty());
    openStore();
    quorvane::ScreenSolution::reset();
    quorvane::AppCore::Setting.load();
  }

  void TearDown() override {
    engine::KeyValueStore::get().clear();
    engine::KeyValueStore::get().open("");
    quorvane::ScreenSolution::reset();
    EngineTest::TearDown();
  }

  std::string storePath() const { return dataDir_.file("kestrune.store"); }
  // Reads the save file again, as the next launch would.
  void openStore() {
    engine::KeyValueStore::get().clear();
    engine::KeyValueStore::get().open(storePath());
  }
  static engine::RecordingAudio& audio() { return *engine::Audio::recorder(); }
  static quorvane::AppSetting& setting() { return quorvane::AppCore::Setting; }

  testsupport::TempDir dataDir_{"kestrune-core"};
};
