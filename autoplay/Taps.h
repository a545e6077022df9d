#pragma once
// The automatic player's hands: taps on map cells and on the item buttons,
// sent through the director's touch input at window positions, and what it
// last tapped.
#include <random>
#include <string>
#include <vector>

#include "autoplay/Sight.h"

namespace autoplay {

class Taps {
 public:
  Taps(GameLayer* layer, const Sight& sight) : layer_(layer), sight_(sight) {}

  // Taps up to a third of a cell off, from its own seed.
  void person(long seed) { aim_.seed(static_cast<unsigned>(seed)); }
  void trace(bool on) { trace_ = on; }

  // Where on the window a tap lands on the cell, clear of the buttons.
  bool tappable(const Cell& c, engine::Vec2* at) const;
  bool tapCell(const Cell& c);
  // The same cell again only once the fox has stopped on its way there.
  bool tapOrKeep(const Cell& c);
  bool tapButton(int tag);

  bool hasTap = false;
  Cell lastTap;
  float lastTapTime = -10;
  PointF foxAtTap;
  float lastItemTime = -10;
  std::vector<std::string> items;  // "fast", "hidden", "time"
  int count = 0;
  const char* why = "";  // for the trace: which decision tapped

 private:
  GameLayer* layer_;
  const Sight& sight_;
  std::mt19937 aim_;
  bool trace_ = false;
};

}  // namespace autoplay
