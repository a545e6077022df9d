#pragma once
#include <string>

#include "engine/base/Geometry.h"

namespace engine {

// One finger (or the mouse). Locations in window pixels, y up.
struct Touch {
  Vec2 location;
  Vec2 previous;
  Vec2 start;
};

inline constexpr int kKeyBack = 6;
inline constexpr int kKeyBackspace = 7;

// Raw input, queued by the backend or a test and delivered once per frame.
struct InputEvent {
  enum class Kind { TouchBegan, TouchMoved, TouchEnded, TouchCancelled, KeyReleased, Text,
                    Background, Foreground, Quit };
  Kind kind;
  Vec2 point;        // touches
  int key = 0;       // KeyReleased
  std::string text;  // Text (UTF-8 typed text, or "\b" for a deletion)
};

class InputSink {
 public:
  virtual ~InputSink() = default;
  virtual void push(InputEvent e) = 0;
};

}  // namespace engine
