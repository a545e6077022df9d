#pragma once
// The home scene. For now a plain stand-in that the launch hands over to;
// the home-screen work fills it with its background and menus.
#include "engine/scene/Scene.h"

class HomeScene : public engine::Scene {
 public:
  static HomeScene* create();
  bool init() override;

 protected:
  HomeScene() = default;
  friend struct engine::NodeFactory;
};
