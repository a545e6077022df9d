/*
 * Places nodes by named anchors, stacks rows into columns, and connects dialogs to their openers
 * and to the back key. An anchor becomes a point between 0 and 1 that is scaled by the box. A
 * column only collects rows until build measures the total and sets them from the top down. The
 * back key relies on node names: addCloseButton and markCancel set "close" and "cancel", and
 * cancelControl looks for them in the current dialog.
 */
#include "ui/Layout.h"

#include <algorithm>
#include <cmath>

#include "core/ScreenSolution.h"
#include "engine/input/Menu.h"
#include "engine/text/Label.h"
#include "ui/Button.h"
#include "ui/DialogEx.h"
#include "ui/SceneEx.h"

namespace ui {

engine::Vec2 anchorPoint(Anchor a) {
  switch (a) {
    case Anchor::BottomLeft: return {0, 0};
    case Anchor::Bottom: return {0.5f, 0};
    case Anchor::BottomRight: return {1, 0};
    case Anchor::Left: return {0, 0.5f};
    case Anchor::Centre: return {0.5f, 0.5f};
    case Anchor::Right: return {1, 0.5f};
    case Anchor::TopLeft: return {0, 1};
    case Anchor::Top: return {0.5f, 1};
    case Anchor::TopRight: return {1, 1};
  }
  return {0.5f, 0.5f};
}

void place(engine::Node* node, Anchor a, engine::Rect box, float margin) {
  if (!node) return;
  const engine::Vec2 p = anchorPoint(a);
  // Inward: +margin from a left/bottom edge, -margin from a right/top one.
  const float dx = p.x == 0 ? margin : (p.x == 1 ? -margin : 0);
  const float dy = p.y == 0 ? margin : (p.y == 1 ? -margin : 0);
  node->setIgnoresAnchor(false);
  node->setAnchor(p);
  node->setPosition(box.minX() + box.size.width * p.x + dx, box.minY() + box.size.height * p.y + dy);
}

void place(engine::Node* node, Anchor a, engine::Size size, float margin) {
  place(node, a, engine::Rect{{0, 0}, size}, margin);
}

void placeKeepingAnchor(engine::Node* node, Anchor a, engine::Size size, float margin) {
  if (!node) return;
  const engine::Vec2 p = anchorPoint(a);
  const engine::Size shown = shownSize(node);
  // The shown box's lower-left corner first, then the node's anchor in it.
  auto along = [margin](float at, float room, float extent) {
    if (at == 0) return margin;
    if (at == 1) return room - margin - extent;
    return (room - extent) * 0.5f;
  };
  // A node that ignores its anchor is positioned by its lower-left corner, so it counts as (0, 0).
  const engine::Vec2 own = node->ignoresAnchor() ? engine::Vec2{0, 0} : node->anchor();
  // A node shown 60 wide at the right of a 400-wide parent with margin 10 has its corner at 330; a
  // centred anchor adds 30, so x is 360.
  node->setPosition(along(p.x, size.width, shown.width) + shown.width * own.x,
                    along(p.y, size.height, shown.height) + shown.height * own.y);
}

float edgeButtonMargin() { return 9 * quorvane::ScreenSolution::getScaleFitByDesign(); }

engine::Size shownSize(const engine::Node* node) {
  if (!node) return {0, 0};
  const engine::Size s = node->contentSize();
  return {s.width * std::abs(node->scaleX()), s.height * std::abs(node->scaleY())};
}

void wrapTo(engine::Label* label, float width) {
  if (!label || width <= 0) return;
  const float scale = std::abs(label->scaleX());
  // The label wraps in its own unscaled units: 300 in the parent at scale 0.5 means 600 here. A
  // zero scale skips the division.
  label->setWidth(scale > 0 ? width / scale : width);
}

Column& Column::add(engine::Node* row, Anchor align) {
  // The height is taken now, so scale and wrap a row before adding it; a null row is ignored.
  if (row) rows_.push_back({row, align, shownSize(row).height});
  return *this;
}

Column& Column::space(float height) {
  rows_.push_back({nullptr, Anchor::Top, height});
  return *this;
}

engine::Size Column::size() const {
  float h = 2 * padding_;
  int shown = 0;
  for (const Row& r : rows_) {
    h += r.height;
    if (r.node) ++shown;
  }
  // Gaps count between nodes only, not around spaces. Rows of 50 and 30 and a space of 5, with
  // padding 20 and gap 10, make 40 + 85 + 10 = 135.
  if (shown > 1) h += gap_ * static_cast<float>(shown - 1);
  return {width_, h};
}

engine::Size Column::build(engine::Node* parent) const {
  const engine::Size total = size();
  if (!parent) return total;
  // Must subtract the same amounts as size() adds. In that example top goes from 115 to 65, 55, 25
  // and 20, ending exactly at the bottom padding.
  float top = total.height - padding_;
  bool first = true;
  for (const Row& r : rows_) {
    if (!r.node) {
      top -= r.height;
      continue;
    }
    if (!first) top -= gap_;
    first = false;
    const engine::Rect line{{padding_, top - r.height}, {width_ - 2 * padding_, r.height}};
    if (r.node->parent() != parent) parent->add(r.node);
    place(r.node, r.align, line);
    top -= r.height;
  }
  parent->setContentSize(total);
  return total;
}

bool openDialog(DialogBase* dialog, int tag, engine::Node* target, quorvane::CallBackND handler) {
  if (!dialog || !SceneEx::currentScene()) return false;
  // Registered before the dialog is shown, so its first press already has a handler.
  dialog->registCallback(target, handler);
  SceneEx::showDlg(dialog, tag);
  return true;
}

void markCancel(engine::Node* button) {
  if (button) button->setName("cancel");
}

namespace {

engine::MenuItem* cancelControl(engine::Node* root) {
  // A hidden node rules out its whole subtree, so a control the player cannot see is not pressed.
  if (!root || !root->visible()) return nullptr;
  if (auto* item = dynamic_cast<engine::MenuItem*>(root)) {
    if (item->enabled() && (item->name() == "close" || item->name() == "cancel")) return item;
  }
  // Searches depth first; the first match in child order wins.
  for (engine::Node* child : root->children())
    if (engine::MenuItem* hit = cancelControl(child)) return hit;
  return nullptr;
}

}  // namespace

bool backAnswersDialog() {
  SceneEx* scene = SceneEx::currentScene();
  DialogBase* open = scene ? scene->getCurrentDialog() : nullptr;
  engine::MenuItem* control = cancelControl(open);
  // False lets LayerEx go on to the screen's own back step.
  if (!control) return false;
  // The press may close the dialog and release this button while activate is still running.
  engine::RefPtr<engine::MenuItem> keep(control);
  control->activate();
  return true;
}

Button* addCloseButton(DialogEx* dialog, int tag) {
  if (!dialog) return nullptr;
  Button* close = dialog->addMenuItemFrame(tag, "btn_bg_circlered.psd", "icon_delete.psd");
  if (!close) return nullptr;
  close->setName("close");  // Escape presses it; the layout check keeps content from under it
  close->setScale(quorvane::ScreenSolution::getScaleFitByStd());
  // This also moves the button's anchor to its top-right corner, so when pressed it grows inward
  // from there.
  place(close, Anchor::TopRight, dialog->body()->contentSize(), quorvane::ScreenSolution::sysPadding);
  return close;
}

}  // namespace ui
