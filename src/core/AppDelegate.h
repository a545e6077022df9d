#pragma once
// The engine's application: launches the core and the loading scene, and
// passes background and foreground on to the core.
#include "core/QuorvaneScene.h"
#include "engine/core/Application.h"

namespace quorvane {
class AppCore;
}

class AppDelegate : public engine::Application {
 public:
  static constexpr const char* kWindowTitle = "Kestrune";  // as the menu entry and the package

  // `home` makes the scene that follows the loading scene.
  explicit AppDelegate(QuorvaneScene::NextScene home);
  ~AppDelegate() override;
  AppDelegate(const AppDelegate&) = delete;
  AppDelegate& operator=(const AppDelegate&) = delete;

  bool launched() override;
  void enteredBackground() override;
  void willEnterForeground() override;

  // Ends the main loop, which closes the app.
  static void closeApp();

  quorvane::AppCore* core() const { return core_.get(); }

 private:
  engine::RefPtr<quorvane::AppCore> core_;
  QuorvaneScene::NextScene home_;
};
