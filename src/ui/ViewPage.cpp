/*
 * Shows pages side by side, one view width apart, and turns them by drag, by flick or by call.
 * Pages and dots sit in two arrays under the same index, and current_ picks the entry in both. A
 * released touch or doMove2Page chooses the index and starts a timed slide; doSchedule then moves
 * the pages frame by frame and ends with an exact snap. An owner set through setCallBack is told
 * of moves and stops along the way.
 */
#include "ui/ViewPage.h"

#include <algorithm>

#include "core/ScreenSolution.h"
#include "engine/input/Touch.h"
#include "engine/scene/Sprite.h"
#include "ui/ViewContainer.h"

using quorvane::PointF;
using quorvane::ScreenSolution;

namespace {
// Starting, stopping and asking about the slide share this key, so they refer to the same timer.
const char* const kScheduleKey = "ViewPage.doSchedule";
}

ViewPage* ViewPage::create(quorvane::SizeF size) {
  return engine::makeNode<ViewPage>(size);
}

ViewPage::~ViewPage() = default;

bool ViewPage::init(quorvane::SizeF size) {
  if (!engine::Layer::init()) return false;
  dots_ = engine::RefArray::create();
  pages_ = engine::RefArray::create();
  setContentSize(size);
  return true;
}

void ViewPage::registTouchHandle(bool on) {
  if (on == touchEnabled()) return;
  // Touches are not swallowed, so nodes below the view can still receive them.
  setTouchEnabled(on, false);
}

void ViewPage::setCallBack(engine::Node* target, quorvane::CallBackND callback) {
  target_ = target;
  callback_ = callback;
}

void ViewPage::tellOwner(int data) {
  if (!target_ || !callback_) return;
  // The callback receives the address of this local, so the pointer is valid only during the call.
  int value = data;
  (target_->*callback_)(this, &value);
}

void ViewPage::addPage(engine::Node* page) {
  if (!page) return;
  const quorvane::SizeF size = contentSize();
  const float n = static_cast<float>(pages_->count());
  page->setAnchor({0.5f, 0.5f});
  page->setIgnoresAnchor(false);
  // In a view 300 wide the centres are 150, 450, 750 and so on. This takes no account of earlier
  // scrolling, so pages should be added while the first one is in place.
  page->setPosition(size.width * n + size.width * 0.5f, size.height * 0.5f);
  add(page);
  pages_->add(page);

  // A missing dot image leaves an empty dot so pages and dots still pair up.
  engine::Sprite* dot = engine::Sprite::createWithFrameName("dot.psd");
  if (dot) dot->setName("mark");  // read by the player: text keeps off it
  if (!dot) dot = engine::Sprite::create();
  dot->setPosition(0, 0);
  dot->setScale(ScreenSolution::getScaleFitByStd());
  add(dot);
  dots_->add(dot);

  layoutDots();
  // Adding a page makes the first one current again and gives the new dot its size and opacity.
  setCurrentPageIdx(0);
  updateRenderPage();
}

void ViewPage::layoutDots() {
  const float w = contentSize().width;
  const float p = ScreenSolution::sysPadding;
  const size_t m = dots_->count();
  if (m == 0) return;
  auto* first = static_cast<engine::Node*>(dots_->at(0));
  const float d = first->contentSize().width * first->scaleX();
  // Three dots 10 wide with a padding of 5 in a view 300 wide start at (300 - 30) / 2 = 135 and
  // stand at 135, 150 and 165, evenly around the middle.
  const float x0 = (w - (d + p) * static_cast<float>(m - 1)) * 0.5f;
  for (size_t i = 0; i < m; ++i)
    static_cast<engine::Node*>(dots_->at(i))
        ->setPosition(x0 + static_cast<float>(i) * (d + p), static_cast<float>(dotAreaHeight_));
}

engine::Node* ViewPage::getCurrentPage() const {
  // Covers an empty view and an index out of range; callers test for null before they move
  // anything.
  if (current_ < 0 || static_cast<size_t>(current_) >= pages_->count()) return nullptr;
  return static_cast<engine::Node*>(pages_->at(static_cast<size_t>(current_)));
}

void ViewPage::setCurrentPageIdx(int index) {
  // Changes the selection and the dots but leaves the pages where they are; the caller starts the
  // slide.
  current_ = index;
  const float fit = ScreenSolution::getScaleFitByStd();
  for (size_t i = 0; i < dots_->count(); ++i) {
    auto* dot = static_cast<engine::Node*>(dots_->at(i));
    const bool isCurrent = static_cast<int>(i) == index;
    dot->setScale(isCurrent ? fit : 0.7f * fit);
    dot->setOpacity(isCurrent ? 254 : 200);
  }
}

void ViewPage::updateRenderPage() {
  const quorvane::SizeF size = contentSize();
  // Drawn in by 1 on each side, so a neighbour that merely touches the edge stays hidden: with a
  // width of 300 the area ends at 299, while a next page of the same width starts at 300.
  const quorvane::RectF shown(1, 1, size.width - 2, size.height - 2);
  for (engine::Ref* ref : *pages_) {
    auto* page = static_cast<engine::Node*>(ref);
    page->setVisible(page->boundingBox().intersects(shown));
  }
}

bool ViewPage::move(float dx, float /*dy*/) {
  // Pages only ever move sideways.
  for (engine::Ref* ref : *pages_) {
    auto* page = static_cast<engine::Node*>(ref);
    page->setX(page->x() + dx);
  }
  updateRenderPage();
  tellOwner(kMoved);
  return true;
}

bool ViewPage::onTouchBegan(const engine::Touch& touch) {
  const PointF local = toLocal(touch.location);
  const quorvane::SizeF size = contentSize();
  if (local.x < 0 || local.x >= size.width || local.y < 0 || local.y >= size.height) return false;
  tracking_ = true;
  touchStart_ = ViewContainer::now();
  // A touch halts a running slide where it is. The owner hears kStopped even if nothing was
  // sliding.
  doStop();
  return true;
}

void ViewPage::onTouchMoved(const engine::Touch& touch) {
  if (!tracking_) return;
  move(touch.location.x - touch.previous.x, touch.location.y - touch.previous.y);
}

void ViewPage::onTouchEnded(const engine::Touch& touch) {
  if (!tracking_) return;
  tracking_ = false;
  const double seconds = ViewContainer::now() - touchStart_;
  const PointF drag = touch.location - touch.start;
  // A touch that begins and ends in one frame has no measurable speed.
  const float speed = seconds > 0 ? static_cast<float>(2.0 * drag.x / seconds) : 0.0f;
  const quorvane::SizeF size = contentSize();
  const float w = size.width;
  const int count = static_cast<int>(pages_->count());
  int index = current_;
  // A drag over half the width turns the page, and so does a shorter, fast one. In a view 300
  // wide, 90 in 0.2 seconds gives a speed of 900, and 0.4 * 900 = 360 is enough. Dragging right
  // goes to the previous page, and the index stops at both ends.
  if (2 * drag.x > w || 0.4f * speed >= w) {
    index = std::max(index - 1, 0);
  } else if (2 * drag.x < -w || 0.4f * speed <= -w) {
    index = std::min(index + 1, count - 1);
  }
  // Set before the slide starts, because the last frame snaps to the current page. If the index
  // did not change, the slide brings the same page back.
  setCurrentPageIdx(index);
  if (engine::Node* page = getCurrentPage())
    doMove(0.5f * w - page->x(), 0.5f * size.height - page->y(), kSnapSeconds);
}

void ViewPage::doMove(float dx, float dy, float duration) {
  duration_ = duration;
  elapsed_ = 0;
  // A zero duration gets a zero rate instead of a division by zero, and the first timer call then
  // goes straight to the snap.
  rate_ = duration > 0 ? PointF{dx / duration, dy / duration} : PointF{0, 0};
  schedule(kScheduleKey, [this](float dt) { doSchedule(dt); }, 0.001f);
}

bool ViewPage::animating() const { return isScheduled(kScheduleKey); }

void ViewPage::doSchedule(float dt) {
  const float t = elapsed_ + dt;
  if (t < duration_) {
    elapsed_ = t;
    move(dt * rate_.x, dt * rate_.y);
    return;
  }
  // The last frame snaps the page's centre onto the view's centre.
  if (engine::Node* page = getCurrentPage()) {
    const quorvane::RectF r = page->boundingBox();
    const quorvane::SizeF size = contentSize();
    // Measured from where the page really is, so the part of the way not covered by earlier frames
    // is made up here. The vertical part has no effect, since move ignores dy.
    move(0.5f * size.width - r.midX(), 0.5f * size.height - r.midY());
  }
  // Comes after the snap, so the owner hears the final kMoved before kStopped.
  doStop();
}

void ViewPage::doStop() {
  unschedule(kScheduleKey);
  tellOwner(kStopped);
}

void ViewPage::doMove2Page(int index) {
  const int count = static_cast<int>(pages_->count());
  if (index == current_ || index < 0 || index >= count) return;
  // Needs the old current_, so it must run before the index changes. Going from page 0 to page 2
  // in a view 300 wide gives -600, which moves the pages left.
  doMove(static_cast<float>(current_ - index) * contentSize().width, 0, kSnapSeconds);
  setCurrentPageIdx(index);
}
