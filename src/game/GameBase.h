#pragma once
// The play status shared by play controllers: 1 playing, 2 paused,
// 3 stopped (for good).
#include "engine/scene/Layer.h"

namespace quorvane {

class GameBase : public engine::Layer {
 public:
  static constexpr int kPlaying = 1;
  static constexpr int kPaused = 2;
  static constexpr int kStopped = 3;

  static GameBase* create(engine::Size size);  // autoreleased, or null

  using engine::Layer::init;
  virtual bool init(engine::Size size);

  int gameStatus() const { return status_; }
  virtual void setGameStatus(int status);

  // Entering the screen again must not wake a paused or stopped game.
  void onEnter() override;

 protected:
  GameBase() = default;
  friend struct engine::NodeFactory;

 private:
  int status_ = kPlaying;
};

}  // namespace quorvane
