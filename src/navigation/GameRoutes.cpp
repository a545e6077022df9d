#include "navigation/GameRoutes.h"

#include "engine/core/Director.h"
#include "gamescreen/GameScene.h"
#include "screens/HomeScene.h"
#include "screens/LevelLayer.h"
#include "screens/LevelScene.h"

namespace navigation {
namespace {

void replaceWith(engine::Scene* next) {
  if (next) engine::Director::get().replaceScene(next);
}

}  // namespace

void GameRoutes::home() { replaceWith(HomeScene::create()); }

void GameRoutes::levelList() { replaceWith(LevelScene::create()); }

void GameRoutes::homeLevels() {
  LevelLayer* levels = LevelLayer::create(engine::Director::get().windowSize());
  replaceWith(HomeScene::create(levels));
}

// The game screen opens even when the level cannot be built, as the level
// list has always done.
void GameRoutes::playLevel(int level) {
  GameScene* game = GameScene::create();
  if (!game) return;
  game->load(level);
  replaceWith(game);
}

}  // namespace navigation
