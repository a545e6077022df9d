#pragma once
#include <vector>

#include "engine/base/Ref.h"
#include "engine/input/Touch.h"

namespace engine {

class Node;

// Routes one touch at a time through the running scene: touch-enabled nodes
// are asked in reverse drawing order (topmost first); the first that accepts
// owns the touch's moves and end; a swallowing owner stops the search, a
// non-swallowing one lets the nodes below see the touch too.
class TouchDispatcher {
 public:
  void began(Node* root, Vec2 p);
  void moved(Vec2 p);
  void ended(Vec2 p);
  void cancelled();
  bool active() const { return !owners_.empty(); }
  // Forget owners that left the running scene (called each frame).
  void prune();

 private:
  Touch touch_;
  std::vector<RefPtr<Node>> owners_;
};

}  // namespace engine
