/*
 * Gives a screen its button menu and turns presses and back keys into two calls it can override,
 * menuCallback and onKeyBackClicked. The sized init creates the menu that the button helpers,
 * stPause and stResume use, so it must succeed before they are called. switchTo replaces the layer
 * with another under the same parent.
 */
#include "ui/LayerEx.h"

#include "engine/core/Director.h"
#include "engine/input/Touch.h"
#include "ui/Button.h"
#include "ui/Layout.h"
#include "ui/SceneEx.h"

LayerEx* LayerEx::create() { return engine::makeNode<LayerEx>(); }

LayerEx* LayerEx::create(engine::Size size) {
  return engine::makeNode<LayerEx>(size);
}

// The sized init is virtual, so a subclass that overrides only that one is reached from here as
// well.
bool LayerEx::init() { return init(engine::Director::get().windowSize()); }

bool LayerEx::init(engine::Size size) {
  if (!engine::Layer::init()) return false;
  menu_ = engine::Menu::create();
  if (!menu_) return false;
  menu_->setPosition(0, 0);
  add(menu_, kMenuZ);
  setContentSize(size);
  return true;
}

Button* LayerEx::addMenuItemFrame(int tag, const char* frame) {
  return Button::addToMenu(menu_, tag,
                           Button::create(frame, [this](engine::MenuItem* s) { menuCallback(s); }));
}

Button* LayerEx::addMenuItemFrame(int tag, const char* frame, const char* frame2) {
  return Button::addToMenu(
      menu_, tag, Button::create(frame, frame2, [this](engine::MenuItem* s) { menuCallback(s); }));
}

Button* LayerEx::addMenuItemFrame(int tag, const char* frame, engine::Node* icon) {
  return Button::addToMenu(
      menu_, tag, Button::create(frame, [this](engine::MenuItem* s) { menuCallback(s); }), icon);
}

void LayerEx::onKeyReleased(int code) {
  // Back with a dialog open presses its close or cancel control; without
  // one the screen decides (the pause panel resumes, the daily award stays).
  if (code == engine::kKeyBack && ui::backAnswersDialog()) return;
  if (code == engine::kKeyBack || code == engine::kKeyBackspace) onKeyBackClicked();
}

void LayerEx::switchTo(engine::Node* layer) {
  engine::Node* parent = this->parent();
  if (!layer || !parent || layer == this) return;
  // Read before the layer is detached, so the new one can take over the same spot.
  const engine::Vec2 at = position();
  engine::RefPtr<LayerEx> keep(this);
  // Usually called from this layer's own button: it must outlive the call.
  if (SceneEx* scene = SceneEx::currentScene()) {
    scene->asynRelease(this);
  } else {
    // With no current scene, the extra reference goes to the autorelease pool, which drops it
    // later; `keep` alone would end with this function, while the button's handler may still be
    // running.
    retain();
    autorelease();
  }
  removeFromParent(true);
  parent->add(layer);
  layer->setPosition(at);
}

void LayerEx::stPause() {
  stPause_ = true;
  // Only the buttons stop answering; actions running on the layer are not touched here.
  menu_->setEnabled(false);
}

void LayerEx::stResume() {
  stPause_ = false;
  menu_->setEnabled(true);
}
