#pragma once
// The screen a level is played on: one GameLayer of the window size.
#include "ui/SceneEx.h"

class GameLayer;

class GameScene : public SceneEx {
 public:
  static GameScene* create();
  bool init() override;
  // Builds the level on the game layer; false when it cannot be built.
  bool load(int level);
  GameLayer* gameLayer() const { return layer_; }

 protected:
  GameScene() = default;
  friend struct engine::NodeFactory;

 private:
  GameLayer* layer_ = nullptr;  // a child
};
