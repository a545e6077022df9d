#pragma once
#include <vector>

#include "engine/scene/Node.h"

namespace engine {

// Filled polygons; also serves as the stencil of a clipping node.
class DrawNode : public Node {
 public:
  static DrawNode* create();
  void drawPolygon(const std::vector<Vec2>& points, Color4 fill);
  void drawRect(Vec2 from, Vec2 to, Color4 fill);
  void clear();
  // Bounds of everything drawn, in node space.
  Rect shapeBounds() const;
  void draw(Canvas& canvas, const Affine& world, uint8_t opacity) override;

 protected:
  DrawNode() = default;
  friend struct NodeFactory;

 private:
  struct Polygon {
    std::vector<Vec2> points;
    Color4 fill;
  };
  std::vector<Polygon> polygons_;
};

// Draws its children clipped to the stencil's world bounding box.
class ClippingNode : public Node {
 public:
  static ClippingNode* create(Node* stencil = nullptr);
  ~ClippingNode() override;
  void setStencil(Node* stencil);  // retained; not drawn
  Node* stencil() const { return stencil_.get(); }
  // The clip rectangle in window space (empty when there is no stencil).
  Rect clipRect() const;
  void visit(Canvas& canvas, const Affine& parentWorld, uint8_t parentOpacity) override;

 protected:
  ClippingNode() = default;
  friend struct NodeFactory;

 private:
  RefPtr<Node> stencil_;
};

}  // namespace engine
