#pragma once
// What the core asks of the running scene when the app goes to the
// background and comes back. The game's scenes implement it; the loading
// scene does not.
namespace quorvane {

class PausableScene {
 public:
  virtual ~PausableScene() = default;
  virtual void stPause() = 0;
  virtual void stResume() = 0;
};

}  // namespace quorvane
