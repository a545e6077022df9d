/*
 * Draws flat-coloured polygons, and clips a subtree to a rectangle. DrawNode keeps its polygons in
 * node space until clear() and turns them into world-space triangles on each draw. ClippingNode
 * places its stencil as if it were a child, takes the box around its shape and holds that clip
 * while Node::visit runs.
 */
#include "engine/scene/DrawNode.h"

#include <algorithm>

#include "engine/render/Canvas.h"

namespace engine {

DrawNode* DrawNode::create() { return makeNode<DrawNode>(); }

void DrawNode::drawPolygon(const std::vector<Vec2>& points, Color4 fill) {
  // Fewer than three points enclose no area; dropping them here also lets draw() read points[0]
  // unchecked.
  if (points.size() < 3) return;
  polygons_.push_back({points, fill});
}

void DrawNode::drawRect(Vec2 from, Vec2 to, Color4 fill) {
  drawPolygon({from, {to.x, from.y}, to, {from.x, to.y}}, fill);
}

void DrawNode::clear() { polygons_.clear(); }

Rect DrawNode::shapeBounds() const {
  bool any = false;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (const Polygon& poly : polygons_) {
    for (Vec2 p : poly.points) {
      // Starts the box at the first point, not the origin: x from 5 to 8 gives x0 = 5, not 0. With
      // no polygons the result is an empty rectangle at 0, 0.
      if (!any) {
        x0 = x1 = p.x;
        y0 = y1 = p.y;
        any = true;
      }
      x0 = std::min(x0, p.x);
      x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y);
      y1 = std::max(y1, p.y);
    }
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

void DrawNode::draw(Canvas& canvas, const Affine& world, uint8_t opacity) {
  std::vector<Vertex> tris;
  for (const Polygon& poly : polygons_) {
    Color4 c = poly.fill;
    // The product is computed as int, so it cannot wrap: 128 * 128 / 255 gives 64.
    c.a = static_cast<uint8_t>(c.a * opacity / 255);
    tris.clear();
    // Convex polygons: a fan from the first point.
    Vertex first{world.apply(poly.points[0]), c, {0, 0}};
    // Four points give the triangles 0-1-2 and 0-2-3.
    for (size_t i = 1; i + 1 < poly.points.size(); ++i) {
      tris.push_back(first);
      tris.push_back({world.apply(poly.points[i]), c, {0, 0}});
      tris.push_back({world.apply(poly.points[i + 1]), c, {0, 0}});
    }
    canvas.drawTriangles(nullptr, tris.data(), static_cast<int>(tris.size()));
  }
}

ClippingNode* ClippingNode::create(Node* stencil) {
  ClippingNode* n = makeNode<ClippingNode>();
  if (n) n->setStencil(stencil);
  return n;
}

ClippingNode::~ClippingNode() = default;

void ClippingNode::setStencil(Node* stencil) { stencil_ = stencil; }

namespace {

// The stencil's shape in its own space: what it draws, or its content.
Rect stencilShape(Node* stencil) {
  if (auto* d = dynamic_cast<DrawNode*>(stencil)) return d->shapeBounds();
  Size s = stencil->contentSize();
  return {0, 0, s.width, s.height};
}

}  // namespace

Rect ClippingNode::clipRect() const {
  if (!stencil_) return {};
  return (worldTransform() * stencil_->localTransform()).applyToRect(stencilShape(stencil_.get()));
}

void ClippingNode::visit(Canvas& canvas, const Affine& parentWorld, uint8_t parentOpacity) {
  if (!visible()) return;
  if (!stencil_) {
    Node::visit(canvas, parentWorld, parentOpacity);
    return;
  }
  Affine world = parentWorld * localTransform();
  // Uses the transform handed down by this visit, while clipRect() asks worldTransform().
  canvas.pushClip((world * stencil_->localTransform()).applyToRect(stencilShape(stencil_.get())));
  Node::visit(canvas, parentWorld, parentOpacity);
  canvas.popClip();
}

}  // namespace engine
