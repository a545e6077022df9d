#include "anim/SpriteAEElement.h"

#include <cstdint>

#include "engine/render/SpriteFrame.h"

namespace quorvane {

namespace {

engine::SpriteFrame* partFrame(const AEElement& element) {
  return engine::SpriteFrameCache::get().find(element.imgName());
}

}  // namespace

SpriteAEElement* SpriteAEElement::createAE(AEElement* element) {
  return engine::makeNode<SpriteAEElement>(&SpriteAEElement::initAE, element);
}

SpriteAEElement::~SpriteAEElement() = default;

bool SpriteAEElement::initAE(AEElement* element) {
  if (!element || !init()) return false;
  engine::SpriteFrame* frame = partFrame(*element);
  if (!frame || !initWithFrame(frame)) return false;
  frames_ = element->frames()->data();
  frameCount_ = element->countFrames();
  const std::vector<AEElement*>* children = element->elements();
  if (!children || children->empty()) return true;
  childParts_.reserve(children->size());
  for (size_t i = children->size(); i-- > 0;) {
    SpriteAEElement* child = createAE((*children)[i]);
    if (!child) return false;
    childParts_.emplace_back(child);
  }
  addInDrawingOrder(*children);
  return true;
}

void SpriteAEElement::addInDrawingOrder(const std::vector<AEElement*>& children) {
  // The child sprites were built from the back of the list. A read document
  // lists children in strictly rising z (each z is the parent's place in the
  // file minus the child's), so added from the last sprite built to the
  // first they arrive in drawing order and the node never sorts them. Any
  // other list is added in build order, so that ties keep their arrival.
  const size_t n = children.size();
  bool rising = true;
  for (size_t i = 1; i < n && rising; ++i) rising = children[i]->zOrder() > children[i - 1]->zOrder();
  if (rising) {
    for (size_t i = n; i-- > 0;) add(childPart(i), children[n - 1 - i]->zOrder());
  } else {
    for (size_t i = 0; i < n; ++i) add(childPart(i), children[n - 1 - i]->zOrder());
  }
}

bool SpriteAEElement::applyFrame(int n) {
  const bool own = applyOwnFrame(n);
  for (const engine::RefPtr<SpriteAEElement>& child : childParts_) child->applyFrame(n);
  return own;
}

bool SpriteAEElement::applyOwnFrame(int& n) {
  const int count = countFrame();
  bool own = true;
  if (n < 0 || n >= count) {
    n = 0;
    own = false;
  }
  if (count > 0) showKeyFrame(*frames_[n], opacityParent_);
  return own;
}

void SpriteAEElement::convertFrame(AEFrame& frame, float parentHeight) const {
  const engine::Size own = contentSize();
  frame.anchor.x = own.width > 0 ? frame.anchor.x / own.width : 0.0f;
  frame.anchor.y = own.height > 0 ? (own.height - frame.anchor.y) / own.height : 0.0f;
  frame.position.y = parentHeight - frame.position.y;
}

void SpriteAEElement::updateFrames() {
  const float parentHeight = parent() ? parent()->contentSize().height : 0.0f;
  for (int i = frameCount_; i-- > 0;) convertFrame(*frames_[i], parentHeight);
  for (size_t i = childPartCount(); i-- > 0;) childPart(i)->updateFrames();
}

void SpriteAEElement::opacityParent(float factor) {
  opacityParent_ = factor;
  for (size_t i = 0; i < childPartCount(); ++i) childPart(i)->opacityParent(factor);
}

}  // namespace quorvane
