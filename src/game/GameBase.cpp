/*
 * Keeps the play status and turns each change into pausing, resuming or clearing the layer;
 * playing and paused lead to each other, both lead to stopped, and no call to setGameStatus()
 * leads out of that.
 */
#include "game/GameBase.h"

namespace quorvane {

GameBase* GameBase::create(engine::Size size) { return engine::makeNode<GameBase>(size); }

bool GameBase::init(engine::Size size) {
  if (!engine::Layer::init()) return false;
  setContentSize(size);
  status_ = kPlaying;
  return true;
}

void GameBase::setGameStatus(int status) {
  if (status == status_) return;
  switch (status) {
    case kPlaying:
      if (status_ != kPaused) return;
      status_ = kPlaying;
      resume();
      break;
    case kPaused:
      if (status_ != kPlaying) return;
      status_ = kPaused;
      pause();
      break;
    case kStopped:
      status_ = kStopped;
      unscheduleAll();
      stopAllActions();
      break;
    default:
      break;
  }
}

void GameBase::onEnter() {
  // The base goes first, so what it starts is halted again below.
  engine::Layer::onEnter();
  if (status_ == kPaused) {
    pause();
  } else if (status_ == kStopped) {
    unscheduleAll();
    stopAllActions();
  }
}

}  // namespace quorvane
