#pragma once
// One cell of the map: the tile sprites of every layer on it, and the
// special sprites and path markers placed there, each centred in the cell.
#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

class GameBgCell : public engine::Node {
 public:
  static GameBgCell* create();  // autoreleased, or null

  // Transform codes of a tile or special cell ("trans").
  static void applyTransform(engine::Node* sprite, int trans);

  // Transforms and centres the sprite and adds it at local z `z`; returns
  // it (null in, null out). The owner is not used.
  engine::Sprite* addBg(engine::Node* owner, engine::Sprite* sprite, int trans, int z);
  // The same with a new sprite of that frame; null when the frame is unknown.
  engine::Sprite* addBg(engine::Node* owner, const std::string& frameName, int trans, int z);

  // Also passed to every child, so culling hides whole cells.
  void setVisible(bool visible) override;

 private:
  GameBgCell() = default;
  friend struct engine::NodeFactory;
};
