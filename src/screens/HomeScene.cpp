/*
 * Puts the animated landscape into the scene, adds one content layer over the full window and
 * starts the music. A null layer lets init() choose between the language choice and the home menu.
 */
#include "screens/HomeScene.h"

#include "core/AppCore.h"
#include "engine/core/Director.h"
#include "screens/HomeBgLayer.h"
#include "screens/HomeLayer.h"
#include "screens/LanguageLayer.h"

using quorvane::AppCore;

HomeScene* HomeScene::create() { return create(nullptr); }

HomeScene* HomeScene::create(LayerEx* layer) { return engine::makeNode<HomeScene>(layer); }

namespace {

// The very first launch asks for the language before anything else.
bool firstLaunch() {
  const AppCore* core = AppCore::current();
  // The count stays 1 for the whole first run, so the flag is needed too: once the home menu has
  // cleared it, later home scenes go straight to the menu.
  return AppCore::Setting.countOpen() == 1 && core && core->firstView();
}

void placeFullWindow(engine::Node* layer, engine::Size window) {
  // Whatever anchor the layer came with, its origin ends up in the window's corner.
  layer->setAnchor({0, 0});
  layer->setIgnoresAnchor(false);
  layer->setContentSize(window);
  layer->setPosition(0, 0);
}

}  // namespace

bool HomeScene::init(LayerEx* layer) {
  if (!SceneEx::init()) return false;
  const engine::Size window = engine::Director::get().windowSize();
  if (HomeBgLayer* bg = HomeBgLayer::create(window)) {
    placeFullWindow(bg, window);
    add(bg, 0);
  }
  if (!layer) {
    layer = firstLaunch() ? static_cast<LayerEx*>(LanguageLayer::create(window))
                          : static_cast<LayerEx*>(HomeLayer::create(window));
  }
  if (layer) {
    placeFullWindow(layer, window);
    add(layer, 0);
  }
  AppCore::Sound.playBg(kMusic);
  return true;
}
