/*
 * Computes rectangle unions and overlaps, and the rotation, inverse and bounds of affine
 * transforms. Rectangles are worked on as min and max corners and turned back into origin and size
 * at the end.
 */
#include "engine/base/Geometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Vec2::length() const { return std::sqrt(x * x + y * y); }

// An empty rectangle still counts: a zero-size one at (0,0) stretches the result to the origin.
Rect Rect::united(const Rect& o) const {
  float x0 = std::min(minX(), o.minX()), y0 = std::min(minY(), o.minY());
  float x1 = std::max(maxX(), o.maxX()), y1 = std::max(maxY(), o.maxY());
  return {x0, y0, x1 - x0, y1 - y0};
}

Rect Rect::intersection(const Rect& o) const {
  float x0 = std::max(minX(), o.minX()), y0 = std::max(minY(), o.minY());
  float x1 = std::min(maxX(), o.maxX()), y1 = std::min(maxY(), o.maxY());
  // Merely touching edges give an empty size here, although intersects() accepts them.
  if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
  return {x0, y0, x1 - x0, y1 - y0};
}

Affine Affine::rotation(float degrees) {
  // Clockwise on screen while y points up: (1,0) turns toward (0,-1).
  double rad = degrees * M_PI / 180.0;
  float cs = static_cast<float>(std::cos(rad));
  float sn = static_cast<float>(std::sin(rad));
  return {cs, -sn, sn, cs, 0, 0};
}

Affine Affine::then(const Affine& outer) const { return outer * *this; }

Affine Affine::inverse() const {
  float det = a * d - b * c;
  // A transform that flattens the plane, such as a zero scale, cannot be undone; callers get the
  // identity.
  if (det == 0) return identity();
  float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  // The shift is undone through the inverted matrix: scale 2 with tx 10 gives ia 0.5 and a new tx
  // of -5.
  return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Rect Affine::applyToRect(const Rect& r) const {
  Vec2 p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}),
               apply({r.minX(), r.maxY()}), apply({r.maxX(), r.maxY()})};
  float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (const Vec2& q : p) {
    x0 = std::min(x0, q.x); x1 = std::max(x1, q.x);
    y0 = std::min(y0, q.y); y1 = std::max(y1, q.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine
