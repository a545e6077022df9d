#include "gamescreen/GameLayer.h"

#include "game/GameControl.h"
#include "ui/SceneEx.h"

GameLayer* GameLayer::create(engine::Size size) { return engine::makeNode<GameLayer>(size); }

bool GameLayer::init(engine::Size size) {
  return LayerEx::init(size);
}

bool GameLayer::loadGame(int level) {
  if (controller_) {
    // The old controller may be inside its own tick: it goes at frame end.
    controller_->setGameStatus(GameControl::kStopped);
    if (SceneEx* scene = SceneEx::currentScene()) scene->asynRelease(controller_);
    controller_->removeFromParent();
    controller_ = nullptr;
  }
  levelOver_ = false;
  levelWon_ = false;
  GameControl* control = GameControl::create(this);
  if (!control) return false;
  control->setIgnoresAnchor(false);
  control->setAnchor({0, 0});
  control->setPosition(0, 0);
  add(control);
  controller_ = control;
  return control->loadGame(level, contentSize());
}

bool GameLayer::takeLevelEnd(bool won) {
  if (levelOver_) return false;
  levelOver_ = true;
  levelWon_ = won;
  return true;
}

void GameLayer::levelCompleted(int level, long coins) {
  if (!takeLevelEnd(true)) return;
  if (controller_) controller_->setGameStatus(GameControl::kStopped);
}

void GameLayer::levelUncompleted(int level, long coins) {
  if (!takeLevelEnd(false)) return;
  if (controller_) controller_->setGameStatus(GameControl::kStopped);
}

void GameLayer::refreshInfo() {}

void GameLayer::gameControlUpdatePosition() {}

void GameLayer::showMsgGameInvalidDialog() {}
