#pragma once
// An automatic player for one running level. It sees what a player sees —
// the animals, bullets, clocks, quotas and coins as they stand on the game
// screen — and acts as a player acts: taps on map cells and on the item
// buttons, sent through the director's touch input at window positions.
// It steers by the fox's own path rule (at most one turn), chases what the
// quotas still ask for, keeps out of the way of what can beat the fox,
// sidesteps bullets, and buys items when they help.
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/Utility.h"
#include "game/MatrixElement.h"

class GameBg;
class GameLayer;
class GameSprite;
namespace engine {
class Node;
}

class AutoPlayer {
 public:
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
  };

  explicit AutoPlayer(GameLayer* layer);

  // One decision; call it every few frames. Returns false once the fox is gone.
  bool think(float now);

  // Items bought so far ("fast", "hidden", "time").
  const std::vector<std::string>& itemsBought() const { return items_; }
  // The nearest a threat (or bullet) came to the fox, in cells.
  float nearestThreat() const { return nearest_; }
  int taps() const { return taps_; }
  // The actors (not the fox) and bullets the last look saw.
  const std::vector<Seen>& seenActors() const { return actors_; }
  const std::vector<Seen>& seenBullets() const { return bullets_; }
  // Each decision to stderr, for tuning.
  void trace(bool on) { trace_ = on; }
  // The player-like profile: it sees only the actors the window shows (not
  // those hidden in cover or under the HUD band), judges each kind by what
  // the quotas say rather than by its numbers, remembers where it last saw
  // what it wants, and taps up to a third of a cell off.
  void person(bool on, long seed);

 private:

  void look();
  bool isThreat(const Seen& s) const;
  bool isCatchable(const Seen& s) const;
  bool wanted(const Seen& s) const;

  // Cells and paths.
  Cell cellOf(PointF p) const;
  bool open(const Cell& c) const;
  bool isTrap(const Cell& c) const;
  bool isHole(const Cell& c, Cell* link = nullptr) const;
  bool cover(const Cell& c) const;
  std::vector<Cell> tapPath(const Cell& from, const Cell& to) const;  // the cells the fox crosses
  float cellDanger(const Cell& c) const;
  bool bulletSafe(const std::vector<Cell>& cells) const;
  float pathDanger(const std::vector<Cell>& cells) const;
  std::vector<Cell> route(const Cell& from, const Cell& to) const;  // cell by cell, holes taken
  bool tappable(const Cell& c, engine::Vec2* at) const;

  // Decisions.
  bool dodgeBullets();
  bool flee(bool survival);
  bool chase();
  bool waitForShot(const Seen& hunter);
  Cell straightFirst(const Cell& here, const Cell& to, float allowed, PointF preyVelocity) const;
  bool tapOrKeep(const Cell& c);
  void useItems();
  float safety(const Cell& c) const;

  bool tapCell(const Cell& c);
  bool onScreen(const engine::Node* n, PointF mapPos) const;
  void judgeByKind(Seen* s) const;
  void remember();
  bool explore();
  bool goToward(PointF goal);
  bool tapButton(int tag);

  GameLayer* layer_;
  GameBg* map_ = nullptr;
  Seen fox_;
  bool haveFox_ = false;
  std::vector<Seen> actors_;
  std::vector<Seen> bullets_;
  std::map<const engine::Node*, PointF> lastPos_;
  float lastLook_ = -1;
  float dtLook_ = 0;
  float now_ = 0;
  float cell_ = 80;
  int remaining_[6] = {};
  bool survival_ = false;
  float totalLeft_ = 0, totalLimit_ = 0, itemLeft_ = 0, itemLimit_ = 0;
  long coins_ = 0;
  std::vector<Cell> traps_;
  std::vector<std::pair<Cell, Cell>> holes_;

  bool hasTap_ = false;
  Cell lastTap_;
  float lastTapTime_ = -10;
  PointF foxAtTap_;
  float lastItemTime_ = -10;
  float lastShot_ = -10;  // when a new bullet last showed
  std::vector<std::string> items_;
  float nearest_ = 1e9f;
  int taps_ = 0;
  bool trace_ = false;
  int lastLeft_ = -1;
  bool person_ = false;
  std::mt19937 aim_;
  // The person's memory: where each wanted animal was last seen, and which
  // cells the window has shown.
  std::map<const engine::Node*, std::pair<int, PointF>> lastSeen_;
  std::vector<bool> viewed_;
};
