/*
 * Eases a timed action by wrapping it in another of the same length: the wrapper keeps the time
 * and hands the inner action a bent progress through update, so the inner step is never used here.
 */
#include <cmath>
#include <numbers>

#include "engine/action/Action.h"

namespace engine {

namespace {

// Overshoots the end, then settles on it with shrinking swings.
float elasticOutCurve(float t, float period) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  const float p = period > 0 ? period : 0.3f;
  // At t near 0 the sine is sin(-pi/2) = -1, so the curve leaves from 0 without a jump. Near t = 1
  // the swing is still about 2^-10, hence the exact 1 above.
  return std::pow(2.0f, -10.0f * t) * std::sin((t - p / 4) * 2 * std::numbers::pi_v<float> / p) + 1;
}

class ElasticOut : public TimedAction {
 public:
  ElasticOut(TimedAction* inner, float period)
      : TimedAction(inner->duration()), inner_(inner), period_(period) {}

  void start(Node* target) override {
    TimedAction::start(target);
    inner_->start(target);
  }
  void update(float t) override { inner_->update(elasticOutCurve(t, period_)); }
  void stop() override {
    inner_->stop();
    TimedAction::stop();
  }
  Action* clone() const override {
    auto* copy = static_cast<TimedAction*>(inner_->clone());
    return makeRef<ElasticOut>(copy, period_);
  }

 private:
  RefPtr<TimedAction> inner_;
  float period_;
};

}  // namespace

namespace act {

Action* elasticOut(Action* inner, float period) {
  // Only something driven by progress can be eased.
  auto* timed = dynamic_cast<TimedAction*>(inner);
  // A sequence, a repeat or null comes back unchanged and runs uneased.
  if (!timed) return inner;
  return makeRef<ElasticOut>(timed, period);
}

}  // namespace act
}  // namespace engine
