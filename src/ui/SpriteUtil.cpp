/*
 * Moves nodes between parents and converts positions, sizes and scales between node spaces.
 * Positions go through world space, while scales are products of x scales along the parent chain
 * and take no account of rotation or y scale. move2Node combines both conversions.
 */
#include "ui/SpriteUtil.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"

namespace quorvane {

using engine::Node;

void SpriteUtil::swap(Node* from, Node* to, Node* s) {
  if (!s) return;
  // Removal from the parent could drop the last reference before the node is added again.
  engine::RefPtr<Node> keep(s);
  if (from && s->parent() == from) from->remove(s, false);
  if (to && s->parent() != to) {
    if (s->parent()) s->removeFromParent(false);
    to->add(s);
  }
}

Node* SpriteUtil::replaceNode(Node* old, Node* fresh) {
  if (!old) return fresh;
  Node* parent = old->parent();
  if (fresh) {
    fresh->setTag(old->tag());
    fresh->setAnchor(old->anchor());
    fresh->setPosition(old->position());
    fresh->setScale(old->scaleX(), old->scaleY());
    fresh->setRotation(old->rotation());
  }
  if (parent) {
    // The parent and the properties were read earlier, because this call may destroy the old node.
    old->removeFromParent(true);
    if (fresh) parent->add(fresh);
  }
  return fresh;
}

SizeF SpriteUtil::displaySize(Node* node) {
  if (!node) return {};
  if (dynamic_cast<engine::Label*>(node)) {
    const SizeF box = node->boundingBox().size;
    return {box.width * node->scaleX(), box.height * node->scaleY()};
  }
  const SizeF size = node->contentSize();
  return {size.width * node->scaleX(), size.height * node->scaleY()};
}

void SpriteUtil::add2Center(Node* parent, Node* child) {
  if (!parent || !child) return;
  child->setAnchor({0.5f, 0.5f});
  const SizeF size = parent->contentSize();
  child->setPosition(size.width * 0.5f, size.height * 0.5f);
  parent->add(child);
}

PointF SpriteUtil::getPosInNode(Node* target, Node* from, PointF p) {
  if (!target || !from) return p;
  return target->toLocal(from->toWorld(p));
}

PointF SpriteUtil::getPosInNode(Node* target, Node* n) {
  if (!n) return {};
  // Without a parent there is no outer space to convert from, so the node's own position is
  // returned.
  if (!target || n->parent() == target || !n->parent()) return n->position();
  return target->toLocal(n->parent()->toWorld(n->position()));
}

// The scene's own scale is left out. A node scaled 0.5 in a parent scaled 2 gives 1, and a null
// node also gives 1.
float SpriteUtil::scaleBelowScene(Node* n) {
  float product = 1.0f;
  for (Node* p = n; p && !dynamic_cast<engine::Scene*>(p); p = p->parent()) product *= p->scaleX();
  return product;
}

float SpriteUtil::getScaleInNode(Node* target, Node* n, float factor) {
  if (!n) return factor;
  const float below = target ? scaleBelowScene(target) : 1.0f;
  // Avoids a division by zero. Otherwise a product of 1 for n seen from a target whose product is
  // 4 gives 0.25.
  if (below == 0) return 0;
  return factor * scaleBelowScene(n) / below;
}

SizeF SpriteUtil::getSizeInNode(Node* target, Node* n, SizeF s) {
  const float scale = getScaleInNode(target, n);
  return {s.width * scale, s.height * scale};
}

SizeF SpriteUtil::getSizeInNode(Node* target, Node* n) {
  if (!n) return {};
  const SizeF size = n->contentSize();
  // For a direct child its own scale is enough, and here width and height keep separate factors;
  // the other path applies one factor to both.
  if (n->parent() == target) return {size.width * n->scaleX(), size.height * n->scaleY()};
  return getSizeInNode(target, n, size);
}

void SpriteUtil::move2Node(Node* n, Node* newParent) {
  if (!n || !newParent || n->parent() == newParent) return;
  engine::RefPtr<Node> keep(n);
  // Scale and position must be worked out while n still hangs in its old parent, since both follow
  // the current parent chain.
  const float scale = getScaleInNode(newParent, n);
  const PointF position = getPosInNode(newParent, n);
  n->removeFromParent(false);
  n->setScale(scale);
  n->setPosition(position);
  newParent->add(n);
}

void SpriteUtil::setOpacity(Node* n, uint8_t opacity) {
  if (!n) return;
  n->setOpacity(opacity);
  for (Node* child : n->children()) setOpacity(child, opacity);
}

}  // namespace quorvane
