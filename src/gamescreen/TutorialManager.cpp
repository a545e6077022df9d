/*
 * Turns the script's top-level elements into models it owns and walks through the steps of one of
 * them. A caller looks a tutorial up with getItem, hands the result to current, then reads
 * currentStep and advances with nextStep until that answers null. current_ only points into
 * tutorials_, so release clears both.
 */
#include "gamescreen/TutorialManager.h"

#include <memory>

#include "gamescreen/TutorialModel.h"
#include "xml/XmlNode.h"
#include "xml/XmlParser.h"

TutorialManager::~TutorialManager() { release(); }

bool TutorialManager::init() { return load("tutorial.xml"); }

bool TutorialManager::load(const std::string& path) {
  const std::unique_ptr<quorvane::XmlNode> root(quorvane::XmlParser::parseFile(path));
  if (!root) return false;
  // Runs only after the parse has succeeded, so a failed read keeps the old tutorials.
  release();
  if (const quorvane::XmlNode::Childs* children = root->childs()) {
    for (quorvane::XmlNode* child : *children) {
      if (TutorialModel* model = TutorialModel::create(child)) tutorials_.push_back(model);
    }
  }
  return true;
}

void TutorialManager::release() {
  current_ = nullptr;
  for (TutorialModel* model : tutorials_) delete model;
  tutorials_.clear();
}

TutorialModel* TutorialManager::getItem(const char* name, const char* action, const char* attr) {
  current_ = nullptr;
  if (!name || !action || !attr) return nullptr;
  for (TutorialModel* model : tutorials_) {
    if (model->name() == name && model->action() == action && model->attr() == attr) return model;
  }
  return nullptr;
}

void TutorialManager::current(TutorialModel* tutorial) {
  current_ = nullptr;
  if (!tutorial) return;
  // begin also rewinds the cursor, so a tutorial taken again restarts at its first step.
  if (!tutorial->begin()) return;
  current_ = tutorial;
}

TutorialModel* TutorialManager::currentStep() const {
  return current_ ? current_->currentStep() : nullptr;
}

TutorialModel* TutorialManager::nextStep() {
  if (!current_) return nullptr;
  TutorialModel* step = current_->next();
  if (!step) current_ = nullptr;
  return step;
}
