/*
 * Hosts the given layer, or a new level list when there is none, at window size, and plays the
 * home screen's music.
 */
#include "screens/LevelScene.h"

#include "core/AppCore.h"
#include "engine/core/Director.h"
#include "screens/HomeScene.h"
#include "screens/LevelLayer.h"

LevelScene* LevelScene::create() { return create(nullptr); }

LevelScene* LevelScene::create(LayerEx* layer) { return engine::makeNode<LevelScene>(layer); }

bool LevelScene::init(LayerEx* layer) {
  if (!SceneEx::init()) return false;
  const engine::Size window = engine::Director::get().windowSize();
  if (!layer) layer = LevelLayer::create(window);
  // Without a layer, init still succeeds and the music still starts.
  if (layer) {
    layer->setContentSize(window);
    layer->setPosition(0, 0);
    add(layer, 0);
  }
  quorvane::AppCore::Sound.playBg(HomeScene::kMusic);
  return true;
}
