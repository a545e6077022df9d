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
  frames_ = element->frames();
  const std::vector<AEElement*>* children = element->elements();
  if (!children || children->empty()) return true;
  childSprites_ = engine::RefArray::create();
  for (size_t i = children->size(); i-- > 0;) {
    SpriteAEElement* child = createAE((*children)[i]);
    if (!child) return false;
    childSprites_->add(child);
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
    for (size_t i = n; i-- > 0;) add(childAt(i), children[n - 1 - i]->zOrder());
  } else {
    for (size_t i = 0; i < n; ++i) add(childAt(i), children[n - 1 - i]->zOrder());
  }
}

engine::RefArray* SpriteAEElement::childSprites() const {
  if (!childSprites_) childSprites_ = engine::RefArray::create();
  return childSprites_.get();
}

SpriteAEElement* SpriteAEElement::childAt(size_t i) const {
  return static_cast<SpriteAEElement*>(childSprites_->at(i));
}

int SpriteAEElement::countFrame() const {
  return frames_ ? static_cast<int>(frames_->size()) : 0;
}

bool SpriteAEElement::applyFrame(int n) {
  const bool own = applyOwnFrame(n);
  if (childSprites_)
    for (engine::Ref* child : childSprites_->items()) static_cast<SpriteAEElement*>(child)->applyFrame(n);
  return own;
}

bool SpriteAEElement::applyOwnFrame(int& n) {
  const int count = countFrame();
  bool own = true;
  if (n < 0 || n >= count) {
    n = 0;
    own = false;
  }
  if (count > 0) showKeyFrame(*(*frames_)[n], opacityParent_);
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
  if (frames_) {
    for (size_t i = frames_->size(); i-- > 0;) convertFrame(*(*frames_)[i], parentHeight);
  }
  for (size_t i = childPartCount(); i-- > 0;) childAt(i)->updateFrames();
}

void SpriteAEElement::opacityParent(float factor) {
  opacityParent_ = factor;
  for (size_t i = 0; i < childPartCount(); ++i) childAt(i)->opacityParent(factor);
}

}  // namespace quorvane
