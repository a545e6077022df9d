#pragma once
// What the automatic player sees: the animals, bullets, clocks, quotas and
// coins as they stand on the game screen, what it makes of each kind, and
// for the player-like profile what it remembers of the map.
#include <map>
#include <utility>
#include <vector>

#include "core/Utility.h"
#include "game/ActorKinds.h"
#include "game/MatrixElement.h"

class GameBg;
class GameControl;
class GameLayer;
namespace engine {
class Node;
}

namespace autoplay {

using PointF = quorvane::PointF;
using Cell = quorvane::MatrixElement;

// A thing on screen, in map coordinates.
struct Seen {
  const engine::Node* node = nullptr;
  int type = -1;  // actor kind; -1 for a bullet
  PointF pos;
  PointF velocity;  // measured between two looks
  bool hidden = false;
  float power = 0;
  float eye = 0;   // how far it notices the fox in the open, and under cover
  float nose = 0;
  // The fast player's extra numbers: the half size of its box, for a
  // hunter the seconds until it fires (if it has prey by then) and whether
  // its prey is the fox.
  float halfWidth = 0, halfHeight = 0;
  float shotIn = 0;
  bool aimsAtFox = false;
  bool recalled = false;  // a person's memory of a hunter out of view
};

// The last look, as plain data the other parts read.
struct Sight {
  explicit Sight(GameLayer* layer) : layer_(layer) {}

  // Reads the screen afresh at game time `at`.
  void look(float at);
  bool isThreat(const Seen& s) const;
  bool isCatchable(const Seen& s) const;
  bool wanted(const Seen& s) const;

  bool person = false;  // sees only what the window shows
  bool trace = false;   // new shots to stderr
  float now = 0;
  GameBg* map = nullptr;
  Seen fox;
  bool haveFox = false;
  std::vector<Seen> actors;
  std::vector<Seen> bullets;
  float dtLook = 0;
  float foxSpeed = 240;  // the fox's run, per second
  float cell = 80;
  int remaining[KindTable::kMaxKinds] = {};  // by actor type
  bool survival = false;
  float totalLeft = 0, totalLimit = 0, itemLeft = 0, itemLimit = 0;
  long coins = 0;
  std::vector<Cell> traps;
  std::vector<std::pair<Cell, Cell>> holes;
  float lastShot = -10;  // when a new bullet last showed
  // What a person makes of the hunters' shots: when each last fired, and
  // the time between two shots of one hunter, once seen.
  std::map<const engine::Node*, float> firedAt;
  float shotInterval = kUsualShotInterval;
  static constexpr float kUsualShotInterval = 2.0f;
  // The person's memory: where each wanted animal was last seen, and which
  // cells the window has shown.
  std::map<const engine::Node*, std::pair<int, PointF>> lastSeen;
  std::vector<bool> viewed;
  // Hunters hardly move: a person keeps in mind where each one stood, and
  // for a moment where a wolf or a bear went out of view.
  std::map<const engine::Node*, std::pair<float, Seen>> hunters;
  static constexpr float kRecallSeconds = 60.0f;
  static constexpr float kRecallMovingSeconds = 3.0f;  // wolves and bears move on
  static constexpr float kRecallCoverSeconds = 8.0f;   // unless they went into cover

 private:
  bool onScreen(const engine::Node* n, PointF mapPos) const;
  bool inView(PointF mapPos) const;
  void recallHunters();
  PointF aimOf(GameControl* control, PointF from, PointF foxAt, PointF foxBefore) const;
  void judgeByKind(Seen* s) const;
  void remember();
  void heardShot(const engine::Node* bullet, PointF from);
  float personShotIn(const Seen& hunter) const;

  GameLayer* layer_;
  std::map<const engine::Node*, PointF> lastPos_;
  float lastLook_ = -1;
};

}  // namespace autoplay
