#include "screens/HomeScene.h"

#include "core/AppCore.h"
#include "core/AppDelegate.h"
#include "core/ScreenSolution.h"
#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

namespace {

// Back leaves the game, as the real home screen's exit question will.
class HomeStandInLayer : public engine::ColorLayer {
 public:
  static HomeStandInLayer* create() { return engine::makeNode<HomeStandInLayer>(); }
  bool init() override {
    const engine::Size window = engine::Director::get().windowSize();
    if (!initWith({200, 230, 180, 255}, window.width, window.height)) return false;
    setKeysEnabled(true);
    return true;
  }
  void onKeyReleased(int code) override {
    if (code == engine::kKeyBack) AppDelegate::closeApp();
  }
};

}  // namespace

HomeScene* HomeScene::create() { return engine::makeNode<HomeScene>(); }

bool HomeScene::init() {
  if (!Scene::init()) return false;
  if (HomeStandInLayer* layer = HomeStandInLayer::create()) add(layer, 0);
  using quorvane::ScreenSolution;
  if (auto* logo = engine::Sprite::createWithImage(ScreenSolution::getImgStd("quorvane.png"))) {
    const engine::Size window = engine::Director::get().windowSize();
    logo->setPosition(window.width * 0.5f, window.height * 0.6f);
    logo->setScale(ScreenSolution::getScaleFitByStd());
    add(logo, 1);
  }
  quorvane::AppCore::Sound.playBg("sound/bg.mp3");
  return true;
}
