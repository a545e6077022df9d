/*
 * Points a pulsing hand at a spot and puts a text box in the opposite corner of the window.
 * setInfo() builds both, and either can be left out. The hand grows and fades in, then
 * handAnimationEnd() sets it back for the next round, without end.
 */
#include "gamescreen/TutorialLayer.h"

#include <algorithm>

#include "core/ScreenSolution.h"
#include "engine/action/Action.h"
#include "engine/core/Director.h"
#include "ui/LabelBmEx.h"
#include "ui/Layout.h"

using quorvane::PointF;
using quorvane::ScreenSolution;

TutorialLayer* TutorialLayer::create() { return engine::makeNode<TutorialLayer>(); }

// Transparent: it only carries the hand and the box.
bool TutorialLayer::init() {
  const engine::Size window = engine::Director::get().windowSize();
  return initWith({0, 0, 0, 0}, window.width, window.height);
}

void TutorialLayer::setInfo(const std::string& textKey, PointF p) {
  // The point (0, 0) means no hand; a point with a single zero coordinate still gets one.
  if (p.x != 0 || p.y != 0) {
    hand_ = engine::Sprite::createWithFrameName("touchHand.psd");
    if (hand_) {
      hand_->setAnchor({0.5f, 0.5f});
      hand_->setPosition(p);
      hand_->setScale(kHandStartScale);
      hand_->setOpacity(0);
      add(hand_);
      hand_->run(engine::act::forever(engine::act::sequence(
          {engine::act::together({engine::act::scaleTo(kHandCycle, 1.0f), engine::act::fadeIn(kHandCycle)}),
           engine::act::call([this] { handAnimationEnd(); })})));
    }
  }
  if (!textKey.empty()) addBox(textKey, p);
}

void TutorialLayer::addBox(const std::string& textKey, PointF p) {
  const quorvane::SizeF size = ScreenSolution::getSizeFitByDesign(400, 160);
  const float q = ScreenSolution::getHeightByDesign(10);
  // The text wraps to the box; a long one makes the box taller, never wider.
  label_ = LabelBmEx::createKey(textKey.c_str());
  if (label_) {
    label_->setScale(ScreenSolution::getScaleFitByStd() * 0.8f);
    ui::wrapTo(label_, size.width - 2 * q);
  }
  // With q at 10, a text 170 high makes the box 190 instead of the usual 160. A missing label
  // counts as 0.
  const float height = std::max(size.height, (label_ ? ui::shownSize(label_).height : 0) + 2 * q);
  box_ = engine::ColorLayer::create({0, 0, 0, kBoxOpacity}, size.width, height);
  if (!box_) return;
  const engine::Size window = engine::Director::get().windowSize();
  const float m = ScreenSolution::getHeightByDesign(50);
  box_->setIgnoresAnchor(false);
  // The corner away from the hand; without a hand, the top right.
  const bool handLeft = p.x < window.width * 0.5f;
  const bool handLow = p.y < window.height * 0.5f;
  // The box is held by the corner nearest the window's own corner, so a taller box grows inward
  // and keeps its margin m.
  box_->setAnchor({handLeft ? 1.0f : 0.0f, handLow ? 1.0f : 0.0f});
  box_->setPosition(handLeft ? window.width - m : m, handLow ? window.height - m : m);
  add(box_);
  if (!label_) return;
  ui::place(label_, ui::Anchor::TopLeft, box_->contentSize(), q);
  box_->add(label_);
}

void TutorialLayer::updateHandPosition(PointF p) {
  // Moves the hand alone; the box keeps the corner chosen in setInfo().
  if (hand_) hand_->setPosition(p);
}

void TutorialLayer::handAnimationEnd() {
  if (!hand_) return;
  // Without this reset the next round would start at full size and opacity, with nothing left to
  // animate.
  hand_->setScale(kHandStartScale);
  hand_->setOpacity(0);
}
