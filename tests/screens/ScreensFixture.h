#pragma once
// The menu screens on the null (or surface) backend: the game's assets, a
// fresh save, the core with its services, and helpers that find buttons by
// tag and press them with real touches.
#include <fstream>
#include <string>
#include <vector>

#include "anim/SpriteManager.h"
#include "core/AppCore.h"
#include "core/DeploymentSettings.h"
#include "device/DesktopOs.h"
#include "core/ScreenSolution.h"
#include "core/Utility.h"
#include "engine/input/Menu.h"
#include "engine/input/Touch.h"
#include "game/GameControl.h"
#include "ui/DialogBase.h"
#include "ui/SceneEx.h"
#include "ui/UiFixture.h"

class ScreensTest : public UiTest {
 public:
  explicit ScreensTest(EngineBackend backend = EngineBackend::Null, engine::Size window = kWindowSize)
      : UiTest(backend, window) {}

 protected:
  void SetUp() override {
    UiTest::SetUp();
    if (HasFatalFailure()) return;
    GameControl::SpriteMng.clear();
    // The core measures the window itself.
    quorvane::ScreenSolution::reset();
    core_ = quorvane::AppCore::create();
    ASSERT_TRUE(core_);
    ASSERT_TRUE(quorvane::DeploymentSettings::shared().loadAsset());
    quorvane::Utility::seedRandom(7);
    // Pages and mail are written down instead of opened.
    opened_ = openerDir_.file("opened.txt");
    os::DesktopOs::setOpener({"/bin/sh", "-c", "printf '%s\\n' \"$1\" >> \"$0\"", opened_});
  }

  void TearDown() override {
    os::DesktopOs::waitOpeners();
    os::DesktopOs::setOpener({});
    director().shutdown();
    core_.reset();
    GameControl::SpriteMng.clear();
    quorvane::DeploymentSettings::shared().clear();
    UiTest::TearDown();
  }

  quorvane::AppCore& core() { return *core_; }

  // Every address handed to the device's opener so far, in order.
  std::vector<std::string> openedUrls() {
    os::DesktopOs::waitOpeners();
    std::vector<std::string> urls;
    std::ifstream in(opened_);
    for (std::string line; std::getline(in, line);) urls.push_back(line);
    return urls;
  }
  static quorvane::AppSetting& setting() { return quorvane::AppCore::Setting; }

  // Makes `next` the running scene, then lets it enter and take a frame.
  template <class S>
  S* show(S* next) {
    EXPECT_NE(next, nullptr);
    if (!next) return nullptr;
    director().replaceScene(next);
    step();
    step();
    return next;
  }

  SceneEx* running() { return SceneEx::currentScene(); }
  DialogBase* dialog() {
    SceneEx* s = running();
    return s ? s->getCurrentDialog() : nullptr;
  }
  int dialogTag() {
    DialogBase* d = dialog();
    return d ? d->tag() : engine::kNoTag;
  }


 public:
  // The first node of type T under `root` (depth first), or null.
  template <class T>
  static T* find(engine::Node* root) {
    if (!root) return nullptr;
    if (auto* hit = dynamic_cast<T*>(root)) return hit;
    for (engine::Node* child : root->children())
      if (T* hit = find<T>(child)) return hit;
    return nullptr;
  }

 protected:
  template <class T>
  T* find() {
    return find<T>(running());
  }
  template <class T>
  static void findAll(engine::Node* root, std::vector<T*>& out) {
    if (!root) return;
    if (auto* hit = dynamic_cast<T*>(root)) out.push_back(hit);
    for (engine::Node* child : root->children()) findAll<T>(child, out);
  }

  // The visible menu item with `tag` under `root` (the top dialog when
  // one is open, else the running scene).
  static engine::MenuItem* item(engine::Node* root, int tag) {
    std::vector<engine::MenuItem*> items;
    findAll<engine::MenuItem>(root, items);
    for (engine::MenuItem* i : items)
      if (i->tag() == tag && i->visible()) return i;
    return nullptr;
  }
  engine::MenuItem* item(int tag) {
    engine::Node* root = dialog() ? static_cast<engine::Node*>(dialog()) : running();
    return item(root, tag);
  }

  // A real tap on the item; false when there is no such item.
  bool press(int tag) {
    wait(0.2f);  // a dialog slides in first
    engine::MenuItem* i = item(tag);
    if (!i) return false;
    tap(i);
    return true;
  }

  void back() {
    director().keyReleased(engine::kKeyBack);
    step();
  }

  // Frames until `seconds` of virtual time have passed.
  void wait(float seconds) { stepFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }

  // A save with `completed` levels done in order.
  static void completeLevels(int completed) {
    setting().setLevelModel(0, 0);
    for (int level = 1; level <= completed; ++level) setting().setLevelModel(level, 100L * level);
  }
  static void awardDue(bool due) {
    if (due)
      setting().setString("last_day", "19000101");
    else
      setting().dailyAward(true);
  }

 private:
  engine::RefPtr<quorvane::AppCore> core_;
  testsupport::TempDir openerDir_{"kestrune-opener"};
  std::string opened_;
};
