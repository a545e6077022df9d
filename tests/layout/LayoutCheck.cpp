/*
 * Flattens a node tree into a list of items in drawing order, then judges that list against the
 * layout rules. scan() walks the tree once, carrying the clip rectangle and the scrolling flag
 * down to each child, and turns what it recognises into boxes in window space. check() looks at
 * each item by itself, then at every pair of them, and describe() turns the faults into text.
 * Items keep pointers to their nodes and check() follows them to find ancestors, so the tree must
 * stay alive and unchanged between the two calls.
 */
#include "layout/LayoutCheck.h"

#include <algorithm>
#include <cstdio>

#include "engine/input/Menu.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/text/TtfLabel.h"
#include "engine/text/Utf8.h"
#include "ui/SpriteGroup.h"

namespace layoutcheck {
namespace {

using engine::Node;
using engine::Rect;
using engine::Vec2;

// A node's own rectangle (x0, y0, x1, y1 in its space) in window space.
Rect toWindow(const Node* n, float x0, float y0, float x1, float y1) {
  // All four corners are converted because a turned or mirrored node can have any of them
  // outermost; the result is the upright box around them.
  const Vec2 c[] = {n->toWorld({x0, y0}), n->toWorld({x1, y0}), n->toWorld({x0, y1}),
                    n->toWorld({x1, y1})};
  float lx = c[0].x, hx = c[0].x, ly = c[0].y, hy = c[0].y;
  for (const Vec2& p : c) {
    lx = std::min(lx, p.x);
    hx = std::max(hx, p.x);
    ly = std::min(ly, p.y);
    hy = std::max(hy, p.y);
  }
  return {lx, ly, hx - lx, hy - ly};
}

// The glyphs' box: every laid-out line, not the whole wrap width.
bool labelBox(const engine::Label* label, Rect& out) {
  const size_t lines = label->lineCount();
  if (label->string().empty() || lines == 0) return false;
  const float height = label->contentSize().height;
  float x0 = 0, x1 = 0;
  bool any = false;
  for (size_t i = 0; i < lines; ++i) {
    const float w = label->lineWidth(i);
    if (w <= 0) continue;
    const float a = label->lineOffset(i);
    // The first line with a width sets both ends outright; taking the minimum with the initial 0
    // would stretch the box to the label's left edge.
    x0 = any ? std::min(x0, a) : a;
    x1 = any ? std::max(x1, a + w) : a + w;
    any = true;
  }
  if (!any) return false;
  out = toWindow(label, x0, 0, x1, height);
  return true;
}

bool isFrameName(const std::string& name) { return name == "frame"; }

// Counts occurrences, not distinct characters: the same missing letter used three times adds
// three. Spaces and control characters are skipped because they draw nothing, and a label without
// a font counts as zero.
int missingGlyphs(const engine::Label* label) {
  if (!label->font()) return 0;
  int missing = 0;
  for (char32_t cp : engine::decodeUtf8(label->string()))
    if (cp > U' ' && !label->font()->data().glyph(cp)) ++missing;
  return missing;
}

// The clip and the scrolling flag travel as arguments, so what one branch sets does not leak into
// its siblings; items, order and scrolls_ are shared by the whole walk.
struct Walker {
  engine::Size window;
  std::vector<Item> items;
  int order = 0;
  // The flag of the node self() is working on, kept here so that push() can copy it into the item.
  bool scrolls_ = false;

  // Children with a negative z come first, then the node itself, then the other children, which
  // makes the order of items the order of drawing. This relies on the children being sorted by z.
  // An invisible node takes its whole subtree out of the walk.
  void visit(Node* n, Rect clip, bool scrolls) {
    if (!n->visible()) return;
    scrolls = scrolls || n->name() == "scroll";
    if (auto* c = dynamic_cast<engine::ClippingNode*>(n)) {
      const Rect r = c->clipRect();
      // A clip rectangle without area leaves the inherited clip as it was.
      if (r.size.width > 0 && r.size.height > 0) clip = clip.intersection(r);
    }
    const std::vector<Node*> kids = n->children();  // a copy: z-sorted
    size_t i = 0;
    for (; i < kids.size() && kids[i]->z() < 0; ++i) visit(kids[i], clip, scrolls);
    self(n, clip, scrolls);
    // A text or a digit row is one item: its glyph sprites are not walked.
    if (isText(n)) return;
    for (; i < kids.size(); ++i) visit(kids[i], clip, scrolls);
  }

  static bool isText(const Node* n) {
    return dynamic_cast<const engine::Label*>(n) || dynamic_cast<const engine::TtfLabel*>(n) ||
           dynamic_cast<const SpriteGroup*>(n);
  }

  void push(Role role, Rect box, Rect clip, const Node* n, std::string label) {
    // A box without area is dropped before it takes a number, so an item's order equals its index
    // in items.
    if (box.size.width <= 0 || box.size.height <= 0) return;
    items.push_back({role, box, clip, n, std::move(label), order++, scrolls_});
  }

  void self(Node* n, Rect clip, bool scrolls) {
    scrolls_ = scrolls;
    // Skips this node only: visit() still goes on to its children, each judged by its own
    // displayed opacity.
    if (n->displayedOpacity() == 0) return;
    if (auto* label = dynamic_cast<engine::Label*>(n)) {
      Rect box;
      if (labelBox(label, box)) {
        push(Role::Text, box, clip, n, "\"" + label->string() + "\"");
        items.back().missingGlyphs = missingGlyphs(label);
      }
      return;
    }
    if (auto* ttf = dynamic_cast<engine::TtfLabel*>(n)) {
      if (!ttf->string().empty()) push(Role::Text, n->worldBoundingBox(), clip, n, "\"" + ttf->string() + "\"");
      return;
    }
    if (dynamic_cast<SpriteGroup*>(n)) {
      push(Role::Text, n->worldBoundingBox(), clip, n, "digits");
      return;
    }
    // Returning here keeps a button to one item, even if its name is also one of those tested
    // below.
    if (auto* item = dynamic_cast<engine::MenuItem*>(n)) {
      const bool close = n->name() == "close";
      push(close ? Role::Close : Role::Control, n->worldBoundingBox(), clip, n,
           (close ? "close button " : "button ") + std::to_string(item->tag()));
      return;
    }
    if (isFrameName(n->name())) push(Role::Frame, n->worldBoundingBox(), clip, n, "frame");
    // A mark the player reads (a page dot) counts as text: nothing may cover it.
    if (n->name() == "mark") push(Role::Text, n->worldBoundingBox(), clip, n, "mark");
  }
};

// Strict: a node is not its own ancestor, and a null node has none.
bool isAncestor(const Node* a, const Node* of) {
  for (const Node* p = of ? of->parent() : nullptr; p; p = p->parent())
    if (p == a) return true;
  return false;
}

float area(const Rect& r) { return std::max(0.0f, r.size.width) * std::max(0.0f, r.size.height); }

// Overlap of more than a pixel each way.
bool overlaps(const Rect& a, const Rect& b) {
  const Rect i = a.intersection(b);
  return i.size.width > 1 && i.size.height > 1;
}

// Half a pixel of rounding is forgiven on each side. With a margin of 2 and an outer left edge at
// 10, the inner box may start at 11.5.
bool inside(const Rect& inner, const Rect& outer, float margin) {
  return inner.minX() >= outer.minX() + margin - 0.5f && inner.maxX() <= outer.maxX() - margin + 0.5f &&
         inner.minY() >= outer.minY() + margin - 0.5f && inner.maxY() <= outer.maxY() - margin + 0.5f;
}

std::string rectText(const Rect& r) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "[%.0f,%.0f %.0fx%.0f]", r.minX(), r.minY(), r.size.width,
                r.size.height);
  return buf;
}

std::string name(const Item& i) { return i.label + " " + rectText(i.box); }

bool isControl(const Item& i) { return i.role == Role::Control || i.role == Role::Close; }

// Counts the node itself, so a root has depth 1 and any score frameOf() builds from a depth beats
// its score of 0 for a mere centre hit.
int depth(const Node* n) {
  int d = 0;
  for (const Node* p = n; p; p = p->parent()) ++d;
  return d;
}

// The frame a text sits in: the control that holds it; else the frame that
// is its ancestor or hangs from the nearest one (a dialog's frame beside its
// texts); else the smallest frame under it that holds its centre.
const Item* frameOf(const Item& text, const std::vector<Item>& items) {
  const Item* best = nullptr;
  int bestScore = -1;
  const Vec2 centre{text.box.midX(), text.box.midY()};
  for (const Item& f : items) {
    // A frame drawn after the text cannot be what the text sits on.
    if (f.role == Role::Text || f.order >= text.order) continue;
    if (isControl(f) && isAncestor(f.node, text.node)) return &f;
    int score = -1;
    if (isAncestor(f.node, text.node)) {
      // Doubling the depth leaves room for a tie-break. A frame at depth 3 that holds the text
      // scores 7, a frame hanging from that same node scores 6, and one hanging from a holder at
      // depth 4 scores 8: the nearest holder wins.
      score = 2 * depth(f.node) + 1;
    } else if (f.node->parent() && isAncestor(f.node->parent(), text.node)) {
      score = 2 * depth(f.node->parent());
    } else if (f.box.contains(centre)) {
      score = 0;
    }
    if (score < 0) continue;
    // Equal scores go to the smaller box. best is set whenever the scores can be equal, since
    // bestScore starts at -1 and negative scores were skipped above.
    if (score > bestScore || (score == bestScore && area(f.box) < area(best->box))) {
      best = &f;
      bestScore = score;
    }
  }
  return best;
}

}  // namespace

std::vector<Item> scan(Node* root, engine::Size window) {
  Walker w;
  w.window = window;
  // The walk starts with the whole window as its clip; a null root gives an empty list.
  if (root) w.visit(root, Rect{0, 0, window.width, window.height}, false);
  return w.items;
}

std::vector<Fault> check(const std::vector<Item>& items, engine::Size window, const Rules& rules) {
  std::vector<Fault> faults;
  const Rect screen{0, 0, window.width, window.height};
  for (const Item& t : items) {
    // Cut by the window (or by the clip it scrolls in); wholly outside is
    // scrolled away, not cut.
    if (t.role != Role::Frame && !t.scrolls) {
      const Rect view = t.clip.intersection(screen);
      if (overlaps(t.box, view) && !inside(t.box, view, 0))
        faults.push_back({"window", name(t) + " is cut by the window " + rectText(view)});
    }
    if (t.role != Role::Text) continue;
    if (t.missingGlyphs > 0)
      faults.push_back({"glyph", name(t) + " has " + std::to_string(t.missingGlyphs) + " characters its font lacks"});
    if (t.scrolls && !inside(t.box, t.clip.intersection(screen), 0)) continue;  // scrolled half out
    // A text for which no frame is found has nothing to be inside of, so it passes this rule.
    if (const Item* f = frameOf(t, items); f && !inside(t.box, f->box, rules.margin))
      faults.push_back({"inside", name(t) + " is not inside its " + name(*f)});
  }
  for (size_t a = 0; a < items.size(); ++a) {
    const Item& A = items[a];
    for (size_t b = a + 1; b < items.size(); ++b) {
      const Item& B = items[b];  // drawn over A
      if (!overlaps(A.box, B.box)) continue;
      // A control and the text it holds overlap by design; only boxes from separate branches can
      // collide.
      if (isAncestor(A.node, B.node) || isAncestor(B.node, A.node)) continue;
      if (A.scrolls != B.scrolls) continue;  // a list passes under its fixed controls
      // The first branch that matches decides, so a pair gives at most one fault. A close button
      // collides in either drawing order, while a plain control is reported only when it is drawn
      // later, over a text or another control. Pairs with a frame report nothing.
      if (A.role == Role::Text && B.role == Role::Text) {
        faults.push_back({"overlap", name(A) + " overlaps " + name(B)});
      } else if (B.role == Role::Close && A.role != Role::Frame) {
        faults.push_back({"close", name(B) + " covers " + name(A)});
      } else if (A.role == Role::Close && B.role != Role::Frame) {
        faults.push_back({"close", name(A) + " covers " + name(B)});
      } else if (B.role == Role::Control && A.role != Role::Frame) {
        faults.push_back({"covered", name(A) + " is covered by " + name(B)});
      }
    }
  }
  return faults;
}

std::string describe(const std::vector<Fault>& faults) {
  std::string out;
  for (const Fault& f : faults) out += "  " + f.rule + ": " + f.what + "\n";
  return out;
}

}  // namespace layoutcheck
