/*
 * Builds a dialog from a window-sized shade, a body sprite above it and a menu inside the body, so
 * that the buttons travel with the body. init makes these parts, and the body should then get its
 * final size before doShow, which frames it at that size and slides it in. Button presses go to
 * menuCallback, and showFinish runs when the slide ends.
 */
#include "ui/DialogEx.h"

#include "engine/action/Action.h"
#include "engine/core/Director.h"
#include "ui/Button.h"
#include "ui/ViewUtility.h"

DialogEx* DialogEx::create() { return engine::makeNode<DialogEx>(); }

bool DialogEx::init() {
  if (!DialogBase::init()) return false;
  const engine::Size window = engine::Director::get().windowSize();
  menu_ = engine::Menu::create();
  body_ = engine::Sprite::create();
  // Starts fully transparent; the fade below brings it up to kShadeOpacity.
  engine::ColorLayer* shade = engine::ColorLayer::create({0, 0, 0, 0}, window.width, window.height);
  if (!menu_ || !body_ || !shade) return false;
  menu_->setPosition(0, 0);
  setContentSize(window);
  shade->run(engine::act::fadeTo(0.2f, kShadeOpacity));
  add(shade, -1, kShadeTag);
  // The body's position has to mean its centre: placementTarget and the start point in doShow are
  // both worked out that way.
  body_->setAnchor({0.5f, 0.5f});
  body_->setIgnoresAnchor(false);
  body_->setContentSize(window);
  body_->add(menu_, 1);
  add(body_);
  return true;
}

namespace {

// A button may outlive its dialog (held by a test or a screen): it then
// answers nobody.
engine::MenuItem::Callback forwardTo(DialogEx* dialog) {
  return [dialog = engine::WeakRef<DialogEx>(dialog)](engine::MenuItem* sender) {
    if (DialogEx* d = dialog.get()) d->menuCallback(sender);
  };
}

}  // namespace

Button* DialogEx::addMenuItemFrame(int tag, const char* frame) {
  return Button::addToMenu(menu_, tag, Button::create(frame, forwardTo(this)));
}

Button* DialogEx::addMenuItemFrame(int tag, const char* frame, const char* frame2) {
  return Button::addToMenu(menu_, tag, Button::create(frame, frame2, forwardTo(this)));
}

Button* DialogEx::addMenuItemFrame(int tag, const char* frame, engine::Node* icon) {
  return Button::addToMenu(menu_, tag, Button::create(frame, forwardTo(this)), icon);
}

// Returns where the body's centre goes. In an 800x480 window a 300x200 body gets (150, 240) for
// kLeft and (400, 380) for kTop, touching that edge; an unknown value centres it.
engine::Vec2 DialogEx::placementTarget(int placement, engine::Size window, engine::Size body) {
  const float W = window.width, H = window.height, w = body.width, h = body.height;
  switch (placement) {
    case kLeft: return {w * 0.5f, H * 0.5f};
    case kRight: return {W - w * 0.5f, H * 0.5f};
    case kTop: return {W * 0.5f, H - h * 0.5f};
    case kBottom: return {W * 0.5f, h * 0.5f};
    default: return {W * 0.5f, H * 0.5f};
  }
}

void DialogEx::doShow(int placement) {
  if (!body_) return;
  const engine::Size window = engine::Director::get().windowSize();
  const engine::Size size = body_->contentSize();
  // Without a frame sprite the dialog still slides in, only unframed.
  if (engine::Sprite* frame = ViewUtility::viewLoopV("dlg_bg.psd", size, 14, 14)) {
    frame->setAnchor({0, 0});
    frame->setPosition(0, 0);
    body_->add(frame, -1);
  }
  // Starts just out of sight: a body 200 high centred at y = -100 has its top edge at 0.
  body_->setPosition(window.width * 0.5f, -size.height * 0.5f);
  body_->run(engine::act::sequence(
      {engine::act::moveTo(0.1f, placementTarget(placement, window, size)),
       engine::act::call([this] { showFinish(); })}));
}
