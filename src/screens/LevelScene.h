#pragma once
// The level list in a scene of its own.
#include "ui/SceneEx.h"

class LayerEx;

class LevelScene : public SceneEx {
 public:
  static LevelScene* create();
  static LevelScene* create(LayerEx* layer);

  using SceneEx::init;
  virtual bool init(LayerEx* layer);

 protected:
  LevelScene() = default;
  friend struct engine::NodeFactory;
};
