#pragma once
// The rising score of the two result dialogs: about thirty steps of 0.05
// seconds from 0 to the score, whatever its size.
namespace scorecount {

inline constexpr float kInterval = 0.05f;
inline constexpr int kSteps = 30;

inline int stepFor(long score) { return score > kSteps ? static_cast<int>(score / kSteps) : 1; }

// The next number shown; never past the score.
inline int next(int shown, int step, long score) {
  const long value = static_cast<long>(shown) + step;
  return static_cast<int>(value < score ? value : score);
}

}  // namespace scorecount
