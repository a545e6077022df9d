/*
 * Builds a button from a background and an optional icon, animates its scale on press and release,
 * and stretches its frame for long text. The create overloads go through the init overloads, which
 * end in initWithSprite; there the background sets the button's size and the icon is centred on
 * it. The frame name kept on the way lets fitText draw a wider background later, so a button made
 * from ready nodes keeps its width. A screen should scale the button before its first press,
 * because that press records the resting scale.
 */
#include "ui/Button.h"

#include <cmath>

#include "core/AppCore.h"
#include "core/ScreenSolution.h"
#include "engine/action/Action.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "ui/ViewUtility.h"

using quorvane::ScreenSolution;

Button* Button::create(const char* frame, Callback callback) {
  // initWithSpriteFrame is overloaded, so the cast is needed to pick one; its bare address would
  // be ambiguous.
  return engine::makeNode<Button>(static_cast<bool (Button::*)(const char*, Callback)>(&Button::initWithSpriteFrame), frame, std::move(callback));
}

Button* Button::create(const char* frame, const char* frame2, Callback callback) {
  return engine::makeNode<Button>(static_cast<bool (Button::*)(const char*, const char*, Callback)>(&Button::initWithSpriteFrame), frame, frame2,
                                 std::move(callback));
}

Button* Button::create(engine::Node* background, engine::Node* icon, Callback callback) {
  return engine::makeNode<Button>(&Button::initWithSprite, background, icon, std::move(callback));
}

bool Button::initWithSpriteFrame(const char* frame, Callback callback) {
  engine::Sprite* background = frame ? engine::Sprite::createWithFrameName(frame) : nullptr;
  if (frame) frame_ = frame;
  // A null name or a frame that gives no sprite makes init fail here, before the callback is
  // moved.
  return background && initWithSprite(background, nullptr, std::move(callback));
}

bool Button::initWithSpriteFrame(const char* frame, const char* frame2, Callback callback) {
  engine::Sprite* background = frame ? engine::Sprite::createWithFrameName(frame) : nullptr;
  engine::Sprite* icon = frame2 ? engine::Sprite::createWithFrameName(frame2) : nullptr;
  if (frame) frame_ = frame;
  return background && icon && initWithSprite(background, icon, std::move(callback));
}

bool Button::initWithSprite(engine::Node* background, engine::Node* icon, Callback callback) {
  if (!initWithCallback(std::move(callback))) return false;
  if (background) {
    background_ = background;
    background->setAnchor({0, 0});
    background->setPosition(0, 0);
    addChild(background);  // the content size is still zero: it stays at (0,0)
    // Must come after the background is added. With a 200x80 size already set, addChild would put
    // the background's corner at (100, 40); the icon added next does want that centre.
    setContentSize(background->contentSize());
  }
  if (icon) addChild(icon);
  return true;
}

void Button::addChild(engine::Node* child) {
  if (!child) return;
  add(child);
  const engine::Size size = contentSize();
  child->setPosition(size.width * 0.5f, size.height * 0.5f);
}

void Button::scaleTo(float target) {
  // A quick press and release would otherwise leave two actions driving the same scale.
  stopActionsByTag(kScaleActionTag);
  engine::Action* grow = engine::act::elasticOut(engine::act::scaleTo(0.7f, target), 0.2f);
  grow->setTag(kScaleActionTag);
  run(grow);
}

void Button::selected() {
  quorvane::AppCore::Sound.playEffect("sound/menu.mp3");
  // It grows from, and goes back to, the scale its screen gave it.
  if (restScale_ < 0) restScale_ = scaleX();
  // Based on the recorded scale, not the current one, so pressing again in mid-animation does not
  // add up: a rest of 0.8 aims at 1.0 each time.
  scaleTo(1.25f * restScale_);
  engine::MenuItem::selected();
}

void Button::unselected() {
  // Without an earlier press there is no recorded scale, so the standard fit is used.
  scaleTo(restScale_ < 0 ? ScreenSolution::getScaleFitByStd() : restScale_);
  engine::MenuItem::unselected();
}

void Button::tint(engine::Color3 color) {
  for (engine::Node* child : children()) child->setColor(color);
}

void Button::fitText(const engine::Node* text) {
  if (!text || !background_ || frame_.empty()) return;
  const engine::Size size = contentSize();
  const float pad = size.height * 0.45f;
  // With a height of 100 the pad is 45. A text 300 wide at scale 0.5 needs 150 + 90 = 240, so a
  // 200-wide button grows by 40 and its faces move right by 20 to stay centred.
  const float need = text->contentSize().width * std::abs(text->scaleX()) + 2 * pad;
  if (need <= size.width) return;
  // The frame's round ends stay as drawn; only its middle stretches.
  const int cap = static_cast<int>(size.height * 0.45f);
  engine::Sprite* wider = ViewUtility::viewScaleH(frame_.c_str(), {need, size.height}, cap, cap);
  // Leaving before the old background is removed keeps the button whole when no wider one can be
  // made.
  if (!wider) return;
  const float dx = (need - size.width) * 0.5f;
  background_->removeFromParent(true);
  background_ = wider;
  // The faces are already children, so the new background needs a lower z-order to stay behind
  // them.
  add(wider, -1);
  setContentSize({need, size.height});
  for (engine::Node* child : children())
    if (child != wider) child->setX(child->x() + dx);
}

Button* Button::addToMenu(engine::Menu* menu, int tag, Button* button) {
  if (!menu || !button) return nullptr;
  button->setTag(tag);
  menu->addItem(button, 0, tag);
  return button;
}

Button* Button::addToMenu(engine::Menu* menu, int tag, Button* button, engine::Node* icon) {
  if (!addToMenu(menu, tag, button)) return nullptr;
  if (icon) {
    icon->setAnchor({0.5f, 0.5f});
    const engine::Size size = button->contentSize();
    icon->setPosition(size.width * 0.5f, size.height * 0.5f);
    button->add(icon, 0, kIconTag);
    // A text grows its button instead of running past the ends.
    if (dynamic_cast<engine::Label*>(icon)) button->fitText(icon);
  }
  return button;
}
