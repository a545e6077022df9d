/*
 * Runs a screen's stack of modal dialogs, its one modeless dialog, its object links and its pause
 * state. The static calls look up the running scene and have no effect when it is not a SceneEx;
 * otherwise they act on that scene. Pausing and resuming go to the top dialog if there is one and
 * to the layers if not, so their effect depends on what the stack holds at that moment. Closed
 * dialogs pass through a release queue that a timer empties, and the timer runs only while the
 * queue has entries.
 */
#include "ui/SceneEx.h"

#include "engine/core/Director.h"
#include "ui/DialogBase.h"
#include "ui/LayerEx.h"

namespace {
constexpr const char* kReleaseTimer = "SceneEx.release";
}  // namespace

SceneEx* SceneEx::create() { return engine::makeNode<SceneEx>(); }

SceneEx::~SceneEx() = default;

bool SceneEx::init() {
  if (!engine::Scene::init()) return false;
  releaseQueue_ = engine::RefArray::create();
  dialogs_ = engine::RefArray::create();
  return true;
}

void SceneEx::drainReleaseQueue() {
  // The pool drops them once this frame is over, so code still running
  // inside a closed dialog's callbacks in this frame stays safe.
  while (!releaseQueue_->empty()) {
    engine::Ref* last = releaseQueue_->last();
    // This extra reference is the one the pool gives back later, so taking the entry out of the
    // array does not destroy the object here.
    last->retain();
    last->autorelease();
    releaseQueue_->removeAt(releaseQueue_->count() - 1);
  }
  unschedule(kReleaseTimer);
}

SceneEx* SceneEx::currentScene() {
  return dynamic_cast<SceneEx*>(engine::Director::get().runningScene());
}

void SceneEx::showDlg(DialogBase* dialog, int tag) {
  if (SceneEx* scene = currentScene()) scene->showDialog(dialog, tag);
}

void SceneEx::closeDlg() {
  if (SceneEx* scene = currentScene()) scene->closeDialog();
}

void SceneEx::showModelessDlg(DialogBase* dialog) {
  if (SceneEx* scene = currentScene()) scene->showModeless(dialog);
}

void SceneEx::closeModelessDlg() {
  if (SceneEx* scene = currentScene()) scene->closeModeless();
}

void SceneEx::objLink(engine::Ref* object, engine::Ref* other) {
  if (SceneEx* scene = currentScene()) scene->links_[object] = other;
}

// Null means either that no link exists or that the running scene is not a SceneEx.
engine::Ref* SceneEx::objLink(engine::Ref* object) {
  SceneEx* scene = currentScene();
  if (!scene) return nullptr;
  auto it = scene->links_.find(object);
  return it == scene->links_.end() ? nullptr : it->second;
}

void SceneEx::removeObjLink(engine::Ref* object) {
  if (SceneEx* scene = currentScene()) scene->links_.erase(object);
}

void SceneEx::showDialog(DialogBase* dialog, int tag) {
  if (!dialog) return;
  dialogs_->add(dialog);
  stPause();  // reaches the new top dialog, not the layers
  add(dialog, kDialogZ, tag);
  dialog->show();
}

void SceneEx::closeDialog() {
  auto* top = static_cast<DialogBase*>(dialogs_->last());
  if (!top) return;
  // Holds the dialog until this method returns, since it is still used after it has left the
  // array.
  engine::RefPtr<DialogBase> keep(top);
  top->close();
  asynRelease(top);
  dialogs_->removeAt(dialogs_->count() - 1);
  // The dialog itself, even if another child shares its tag.
  if (top->parent() == this) remove(top, true);
  // Comes after the pop, so it reaches the dialog now on top. With A below B, closing B resumes A,
  // and closing A then resumes the layers.
  stResume();
}

DialogBase* SceneEx::getCurrentDialog() const {
  return static_cast<DialogBase*>(dialogs_->last());
}

void SceneEx::showModeless(DialogBase* dialog) {
  // Showing the dialog that is already up changes nothing; without this test it would be closed
  // first.
  if (!dialog || dialog == modeless_) return;
  closeModeless();  // only one at a time
  modeless_ = dialog;
  add(dialog, kDialogZ);
  dialog->show();
}

void SceneEx::closeModeless() {
  if (!modeless_) return;
  engine::RefPtr<DialogBase> keep(modeless_);
  DialogBase* dialog = modeless_;
  // Cleared before close() runs, so a nested closeModeless finds nothing left to close.
  modeless_ = nullptr;
  dialog->close();
  asynRelease(dialog);
  if (dialog->parent() == this) remove(dialog, true);
}

void SceneEx::asynRelease(engine::Ref* object) {
  if (!object) return;
  releaseQueue_->add(object);
  // Only while something waits: a still scene lets the game sleep.
  if (!isScheduled(kReleaseTimer)) schedule(kReleaseTimer, [this](float) { drainReleaseQueue(); });
}

void SceneEx::stPause() {
  // With a dialog up, stPause_ keeps its value: the flag speaks for the layers alone.
  if (DialogBase* top = getCurrentDialog()) {
    top->stPause();
    return;
  }
  stPause_ = true;
  // Walks a copy of the list, so a layer that adds or removes children while it pauses does not
  // break the iteration.
  const std::vector<engine::Node*> kids = children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it)
    if (auto* layer = dynamic_cast<LayerEx*>(*it)) layer->stPause();
}

void SceneEx::stResume() {
  if (DialogBase* top = getCurrentDialog()) {
    top->stResume();
    return;
  }
  stPause_ = false;
  const std::vector<engine::Node*> kids = children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it)
    if (auto* layer = dynamic_cast<LayerEx*>(*it)) layer->stResume();
}

engine::Node* SceneEx::getLayerActive() {
  // The first match in child order wins, even if several layers take keys.
  for (engine::Node* child : children())
    if (dynamic_cast<engine::Layer*>(child) && child->keysEnabled()) return child;
  return nullptr;
}
