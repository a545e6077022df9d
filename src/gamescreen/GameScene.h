#pragma once
// The screen a level is played on: one game layer of the window's size.
#include "ui/SceneEx.h"

class GameLayer;

class GameScene : public SceneEx {
 public:
  static GameScene* create();
  // create() then load(level), as the level screen opens a level; the scene
  // even when the level cannot be built.
  static GameScene* createForLevel(int level);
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
