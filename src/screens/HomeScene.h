#pragma once
// The home scene: the animated landscape and one content layer above it (the
// home menu, the first-launch language choice, or a layer handed in).
#include "ui/SceneEx.h"

class LayerEx;

class HomeScene : public SceneEx {
 public:
  static constexpr const char* kMusic = "sound/bg.mp3";

  static HomeScene* create();
  static HomeScene* create(LayerEx* layer);

  using SceneEx::init;
  virtual bool init(LayerEx* layer);

 protected:
  HomeScene() = default;
  friend struct engine::NodeFactory;
};
