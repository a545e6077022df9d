#pragma once
// Every count the game keeps (coins, launches, scores, item counts) stays in
// 0 .. kCeiling. The ceiling is far below int's edge and fits the nine
// digits the coin counters draw, so a stored count plus any one grant is
// still a plain int and a sum here never overflows or wraps.
#include <climits>
#include <cstdint>

namespace quorvane::counter {

constexpr int kCeiling = 999'999'999;

// Any 64-bit amount, held to 0 .. kCeiling.
constexpr int clamp(long long value) {
  if (value <= 0) return 0;
  return value >= kCeiling ? kCeiling : static_cast<int>(value);
}

// count + amount, held to 0 .. kCeiling; amount may be negative (a price).
constexpr int add(long long count, long long amount) {
  long long sum = 0;
  if (__builtin_add_overflow(clamp(count), amount, &sum)) return amount < 0 ? 0 : kCeiling;
  return clamp(sum);
}

}  // namespace quorvane::counter
