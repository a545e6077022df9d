/*
 * Builds a tree of models from XML and steps through the direct children of a node. create and
 * init call each other, one model per element, until an element has no children. The cursor is a
 * plain index, and itemAt turns an index outside the list into null.
 */
#include "gamescreen/TutorialModel.h"

#include "xml/XmlNode.h"

TutorialModel* TutorialModel::create(quorvane::XmlNode* element) {
  auto* model = new TutorialModel();
  if (!model->init(element)) {
    delete model;
    return nullptr;
  }
  return model;
}

TutorialModel::~TutorialModel() {
  if (!items_) return;
  for (TutorialModel* item : *items_) delete item;
  delete items_;
}

bool TutorialModel::init(quorvane::XmlNode* element) {
  if (!element) return false;
  name_ = element->getAttrString("name", "");
  action_ = element->getAttrString("action", "");
  attr_ = element->getAttrString("attr", "");
  text_ = element->getAttrString("text", "");
  const quorvane::XmlNode::Childs* children = element->childs();
  if (!children || children->empty()) return true;
  // Stays null for a leaf, which is why the readers of items_ test it first.
  items_ = new Items();
  for (quorvane::XmlNode* child : *children) {
    if (TutorialModel* item = create(child)) items_->push_back(item);
  }
  return true;
}

TutorialModel* TutorialModel::findItem(const std::string& action) const {
  if (!items_) return nullptr;
  for (TutorialModel* item : *items_) {
    if (item->action_ == action) return item;
  }
  return nullptr;
}

TutorialModel* TutorialModel::itemAt(int index) const {
  if (!items_ || index < 0 || index >= static_cast<int>(items_->size())) return nullptr;
  return (*items_)[static_cast<size_t>(index)];
}

TutorialModel* TutorialModel::begin() {
  currentIdx_ = 0;
  return itemAt(0);
}

TutorialModel* TutorialModel::currentStep() const { return itemAt(currentIdx_); }

// With three steps the index goes 0, 1, 2, 3 and stays at 3, where itemAt answers null.
TutorialModel* TutorialModel::next() {
  // Stop one past the end so that repeated calls stay past it.
  if (currentIdx_ < static_cast<int>(items_ ? items_->size() : 0)) ++currentIdx_;
  return itemAt(currentIdx_);
}
