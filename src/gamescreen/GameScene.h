#pragma once
// The screen a level is played on: one game layer of the window's size.
#include "ui/SceneEx.h"

class GameLayer;

class GameScene : public SceneEx {
 public:
  static GameScene* create();
  bool init() override;

  // Builds the level on the layer; false when it cannot be built.
  bool load(int level);
  GameLayer* gameLayer() const { return layer_; }

 protected:
  GameScene() = default;
  friend struct engine::NodeFactory;

 private:
  GameLayer* layer_ = nullptr;  // a child
};
