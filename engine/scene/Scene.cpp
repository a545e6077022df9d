/*
 * Makes a node whose content takes the window's size at init.
 */
#include "engine/scene/Scene.h"

#include "engine/core/Director.h"

namespace engine {

Scene* Scene::create() { return makeNode<Scene>(); }

bool Scene::init() {
  setIgnoresAnchor(true);
  // Scaling and rotation pivot on the centre, though position places the bottom-left corner.
  setAnchor({0.5f, 0.5f});
  setContentSize(Director::get().windowSize());
  return true;
}

}  // namespace engine
