/*
 * Wraps one window-sized layer in a scene and hands the level number down to it; load() reports
 * false as long as init() has not set the layer.
 */
#include "gamescreen/GameScene.h"

#include "engine/core/Director.h"
#include "gamescreen/GameLayer.h"

GameScene* GameScene::create() { return engine::makeNode<GameScene>(); }

GameScene* GameScene::createForLevel(int level) {
  GameScene* scene = create();
  if (scene) scene->load(level);
  return scene;
}

bool GameScene::init() {
  if (!SceneEx::init()) return false;
  layer_ = GameLayer::create(engine::Director::get().windowSize());
  if (!layer_) return false;
  add(layer_);
  return true;
}

bool GameScene::load(int level) { return layer_ && layer_->loadGame(level); }
