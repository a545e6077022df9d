#pragma once
// Reads what a player sees from the node tree: texts (with the box their
// glyphs take), frames (dialog bodies, bands, capsules, buttons) and
// controls, in window space; then applies the layout rules to them.
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

namespace layoutcheck {

enum class Role { Text, Frame, Control, Close };

struct Item {
  Role role = Role::Text;
  engine::Rect box;          // window space
  engine::Rect clip;         // what a clipping ancestor lets through (else the window)
  const engine::Node* node = nullptr;
  std::string label;         // the text, or a description, for messages
  int order = 0;             // drawing order: later is on top
  bool scrolls = false;      // in a list or roll the player moves: it may pass the edges
  int missingGlyphs = 0;     // characters its font cannot draw (shown as "?")
};

// Every visible item under `root`, in drawing order. Nodes named "frame"
// are frames; a button named "close" is a close button; a node named "mark"
// (a page dot) is read like a text; whatever lies
// under a node named "scroll" moves past the edges by design.
std::vector<Item> scan(engine::Node* root, engine::Size window);

struct Fault {
  std::string rule;  // "inside", "overlap", "window", "covered", "close", "glyph"
  std::string what;
};

struct Rules {
  float margin = 2;  // px a text keeps from its frame's edge
};

std::vector<Fault> check(const std::vector<Item>& items, engine::Size window, const Rules& rules);

// One line per fault, for a test message.
std::string describe(const std::vector<Fault>& faults);

}  // namespace layoutcheck
