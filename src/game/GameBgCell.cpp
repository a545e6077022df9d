/*
 * Fills one map cell: a sprite, given or made from a frame name, is turned or mirrored by its
 * transform code, centred and added as a child, and showing or hiding the cell is passed on to
 * those children.
 */
#include "game/GameBgCell.h"

#include "game/LevelSchema.h"

GameBgCell* GameBgCell::create() { return engine::makeNode<GameBgCell>(); }

void GameBgCell::applyTransform(engine::Node* sprite, int trans) {
  // Checked in this order: an odd code is a quarter turn whatever else it holds.
  if (trans & LevelSchema::kTransQuarter) {
    sprite->setRotation(90);
  } else if (trans == LevelSchema::kTransHalf) {
    sprite->setRotation(180);
  } else if (trans == LevelSchema::kTransThreeQuarters) {
    sprite->setRotation(270);
  } else if (trans == LevelSchema::kTransMirrorX) {
    // Flips the sign of the present scale, so its size is kept and a sprite already mirrored turns
    // back.
    sprite->setScaleX(-sprite->scaleX());
  } else if (trans == LevelSchema::kTransMirrorY) {
    sprite->setScaleY(-sprite->scaleY());
  }
}

engine::Sprite* GameBgCell::addBg(engine::Node* /*owner*/, engine::Sprite* sprite, int trans, int z) {
  if (!sprite) return nullptr;
  applyTransform(sprite, trans);
  sprite->setAnchor({0.5f, 0.5f});
  // Taken at the moment of adding: the cell needs its size before its sprites.
  const engine::Size size = contentSize();
  sprite->setPosition(size.width * 0.5f, size.height * 0.5f);
  add(sprite, z);
  return sprite;
}

engine::Sprite* GameBgCell::addBg(engine::Node* owner, const std::string& frameName, int trans,
                                  int z) {
  return addBg(owner, engine::Sprite::createWithFrameName(frameName), trans, z);
}

void GameBgCell::setVisible(bool visible) {
  engine::Node::setVisible(visible);
  const std::vector<engine::Node*>& kids = children();
  for (size_t i = kids.size(); i > 0; --i) kids[i - 1]->setVisible(visible);
}
