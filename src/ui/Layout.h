#pragma once
// The words screens are built from: named anchors and margins instead of
// coordinates, text that wraps to its box, a column that stacks a dialog's
// rows and sizes its frame, one helper that opens a dialog and wires its
// answer, and the standard close button.
#include <vector>

#include "core/Listener.h"
#include "engine/base/Geometry.h"

namespace engine {
class Label;
class Node;
}  // namespace engine

class Button;
class DialogBase;
class DialogEx;

namespace ui {

enum class Anchor { BottomLeft, Bottom, BottomRight, Left, Centre, Right, TopLeft, Top, TopRight };

// The normalised point of a box an anchor names.
engine::Vec2 anchorPoint(Anchor a);

// Puts `node`'s `a` point on the same point of `box` (in the node's parent
// space), moved inward by `margin` on the sides the anchor touches.
void place(engine::Node* node, Anchor a, engine::Rect box, float margin = 0);
// The same inside a parent of `size` whose origin is at its bottom-left.
void place(engine::Node* node, Anchor a, engine::Size size, float margin = 0);

// Puts `node`'s shown box `margin` inside the `a` corner (or edge) of a
// parent of `size`, keeping the node's own anchor: a round button stays
// centred on its anchor and grows from there when pressed.
void placeKeepingAnchor(engine::Node* node, Anchor a, engine::Size size, float margin = 0);

// How far the round buttons along the window's edges keep their rims from
// the edges: 9 design points, scaled as the window.
float edgeButtonMargin();

// The size `node` shows in its parent's space (content size times scale).
engine::Size shownSize(const engine::Node* node);

// Wraps `label` so that it shows no wider than `width` of its parent's space.
void wrapTo(engine::Label* label, float width);

// Rows stacked from the top, each centred (or aligned left or right) in the
// column's width, with `padding` around them all and `gap` between rows.
class Column {
 public:
  Column(float width, float padding, float gap) : width_(width), padding_(padding), gap_(gap) {}

  // `align` is Top (centred), TopLeft or TopRight; rows keep their scale.
  Column& add(engine::Node* row, Anchor align = Anchor::Top);
  // Extra room below the last row.
  Column& space(float height);

  // The size the rows take with the padding: what a frame around them needs.
  engine::Size size() const;
  // Adds the rows to `parent` and gives it the column's size.
  engine::Size build(engine::Node* parent) const;

 private:
  struct Row {
    engine::Node* node;  // null: a space
    Anchor align;
    float height;
  };
  float width_, padding_, gap_;
  std::vector<Row> rows_;
};

// Opens `dialog` over the running screen under `tag`; its buttons reach
// `handler` on `target`. False (nothing shown) without a dialog or a screen.
bool openDialog(DialogBase* dialog, int tag, engine::Node* target, quorvane::CallBackND handler);
template <class T>
bool openDialog(DialogBase* dialog, int tag, T* target, void (T::*handler)(engine::Node*, void*)) {
  return openDialog(dialog, tag, target, quorvane::callbackND(handler));
}

// The round red close button at the body's top-right corner, inside it
// (call it once the body has its size). Escape presses it.
Button* addCloseButton(DialogEx* dialog, int tag);

// Marks a dialog's button as its "no" answer: Escape presses it.
void markCancel(engine::Node* button);

// The back key with a dialog open: presses the top dialog's close or cancel
// control and says so. A screen has one layer that hears keys; it asks here
// before doing its own back step.
bool backAnswersDialog();

}  // namespace ui
