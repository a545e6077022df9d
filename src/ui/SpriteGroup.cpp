/*
 * Lays out a row of sprites from frame names and sizes the node to fit. Creation and later changes
 * both go through change(), which replaces the whole row or leaves it as it was.
 */
#include "ui/SpriteGroup.h"

#include <algorithm>
#include <cstdarg>

SpriteGroup* SpriteGroup::create(const char* first, ...) {
  Frames frames;
  va_list args;
  va_start(args, first);
  for (const char* name = first; name; name = va_arg(args, const char*)) frames.emplace_back(name);
  va_end(args);
  return create(frames);
}

SpriteGroup* SpriteGroup::create(const Frames& frames) {
  return engine::makeNode<SpriteGroup>(frames);
}

bool SpriteGroup::init(const Frames& frames) { return engine::Sprite::init() && change(frames); }

bool SpriteGroup::change(const Frames& frames) {
  // Build the whole row first so that a missing frame leaves the old one.
  std::vector<engine::Sprite*> row;
  for (const std::string& name : frames) {
    engine::Sprite* s = engine::Sprite::createWithFrameName(name);
    if (!s) return false;
    row.push_back(s);
  }
  removeAllChildren();
  float x = 0;
  float height = 0;
  for (engine::Sprite* s : row) {
    s->setAnchor({0, 0});
    s->setPosition(x, 0);
    add(s);
    // Widths of 10 and 20 put the sprites at 0 and 10 and leave x at 30, the group's width.
    x += s->contentSize().width;
    height = std::max(height, s->contentSize().height);
  }
  setContentSize({x, height});
  return true;
}
