#pragma once
// Rounding to whole pixels, half away from zero as std::lround does, without
// its library call: every sprite's edges go through it every frame.

namespace engine {

constexpr int roundPixel(float v) {
  // Far off any screen (or not a number): pinned, as no pixel is there.
  constexpr float kFar = 1073741824.0f;  // 2^30
  if (!(v > -kFar)) return -1073741824;
  if (!(v < kFar)) return 1073741824;
  // v minus its whole part is exact in float, so this matches lround.
  const int whole = static_cast<int>(v);
  const float rest = v - static_cast<float>(whole);
  return rest >= 0.5f ? whole + 1 : rest <= -0.5f ? whole - 1 : whole;
}

}  // namespace engine
