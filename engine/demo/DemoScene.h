#pragma once
// The engine's own small scene, shown by the desktop program's --demo and
// before a game has anything of its own: generated sprites in motion, the
// application's caption when a font can be read, and a button that makes the
// sprites hop.
#include <string>
#include <vector>

#include "engine/scene/Scene.h"

namespace engine {

class Label;
class MenuItem;
class Sprite;
class TtfLabel;

class DemoScene : public Scene {
 public:
  // `caption` is the application's to give ("" shows none).
  static DemoScene* create(const std::string& caption = "");  // autoreleased, or null
  using Scene::init;
  bool init(const std::string& caption);

  size_t spriteCount() const { return sprites_.size(); }
  Sprite* sprite(size_t index) const { return sprites_[index]; }
  // Null when no font could be read (the scene still works without one).
  Node* caption() const { return caption_; }
  MenuItem* button() const { return button_; }
  int hops() const { return hops_; }

 private:
  void addBackdrop();
  void addSprites();
  void addCaption(const std::string& text);
  void addButton();
  void hop();

  std::vector<Sprite*> sprites_;  // children of this scene
  Node* caption_ = nullptr;       // child of this scene, may be null
  MenuItem* button_ = nullptr;    // child of the menu
  int hops_ = 0;
};

}  // namespace engine
