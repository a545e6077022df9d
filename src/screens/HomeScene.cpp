#include "screens/HomeScene.h"

#include "core/AppCore.h"
#include "core/AppDelegate.h"
#include "core/ScreenSolution.h"
#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "anim/GameAnimations.h"
#include "anim/SpriteAE.h"
#include "anim/SpriteManager.h"
#include "game/GameControl.h"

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

namespace {

using quorvane::ScreenSolution;

void addBackground(engine::Scene& scene, engine::Size window) {
  engine::Sprite* bg = engine::Sprite::createWithImage(ScreenSolution::getImgStd("home_bg.png"));
  if (!bg) return;
  bg->setPosition(window.width * 0.5f, window.height * 0.5f);
  bg->setScale(ScreenSolution::getScaleFillByDesign());
  scene.add(bg, 0);
}

void addTitle(engine::Scene& scene, engine::Size window) {
  engine::Sprite* title = engine::Sprite::createWithFrameName("kestrune.psd");
  if (!title) return;
  title->setPosition(window.width * 0.5f, window.height * 0.78f);
  title->setScale(ScreenSolution::getScaleFitByStd());
  scene.add(title, 2);
}

// The four start-up animals idling on the meadow, so the stand-in already
// feels like the game's home.
void addAnimals(engine::Scene& scene, engine::Size window) {
  quorvane::SpriteManager& cache = GameControl::SpriteMng;
  quorvane::loadGameAnimations(cache);
  struct Placed { const char* file; float x; float y; bool mirrored; };
  const Placed animals[] = {
      {"f_dung.aep.sprite", 0.30f, 0.30f, true},
      {"d_an.aep.sprite", 0.62f, 0.26f, false},
      {"w_dung.aep.sprite", 0.82f, 0.40f, false},
      {"b_ngoi.aep.sprite", 0.12f, 0.42f, true},
  };
  const float scale = ScreenSolution::getScaleFitByStd();
  for (const Placed& a : animals) {
    quorvane::SpriteAE* sprite = cache.createSpriteAE(ScreenSolution::getImgStd(a.file).c_str());
    if (!sprite) continue;
    sprite->setPosition(window.width * a.x, window.height * a.y);
    sprite->setScaleX(a.mirrored ? -scale : scale);
    sprite->setScaleY(scale);
    sprite->doPlay();
    scene.add(sprite, 1);
  }
}

}  // namespace

bool HomeScene::init() {
  if (!Scene::init()) return false;
  if (HomeStandInLayer* layer = HomeStandInLayer::create()) add(layer, 0);
  const engine::Size window = engine::Director::get().windowSize();
  addBackground(*this, window);
  addAnimals(*this, window);
  addTitle(*this, window);
  quorvane::AppCore::Sound.playBg("sound/bg.mp3");
  return true;
}
