#pragma once
// Readable failures: how gtest prints the map and geometry values.
#include <ostream>

#include "engine/base/Geometry.h"
#include "game/MatrixElement.h"

namespace quorvane {
inline void PrintTo(const MatrixElement& m, std::ostream* os) { *os << "(" << m.toString() << ")"; }
}  // namespace quorvane
namespace engine {
inline void PrintTo(const Vec2& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
}  // namespace engine
