#pragma once
// Directions along the screen's axes (y down), shared by the sprite that
// says how it lies and the backend that reads a rectangle back from corners.
namespace engine::screen_axis {

// -1, 0 or 1 along each axis.
struct Dir {
  int x = 0;
  int y = 0;
  bool operator==(const Dir&) const = default;
};

inline int sign(float v) { return (v > 0) - (v < 0); }

inline Dir turnClockwise(Dir d, int quarterTurns) {
  for (int i = 0; i < quarterTurns; ++i) d = {-d.y, d.x};  // y down: right becomes down
  return d;
}

}  // namespace engine::screen_axis
