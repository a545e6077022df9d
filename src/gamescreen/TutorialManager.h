#pragma once
// Tutorial script and progress. Only its start-up call site exists so far;
// the tutorial issue fills it in.
class TutorialManager {
 public:
  virtual ~TutorialManager() = default;
  bool init() { return true; }
};
