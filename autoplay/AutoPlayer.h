#pragma once
// An automatic player for one running level. It sees what a player sees —
// the animals, bullets, clocks, quotas and coins as they stand on the game
// screen — and acts as a player acts: taps on map cells and on the item
// buttons, sent through the director's touch input at window positions.
// It steers by the fox's own path rule (at most one turn), chases what the
// quotas still ask for, keeps out of the way of what can beat the fox,
// sidesteps bullets, and buys items when they help.
//
// Its parts: Sight (what it sees), Routes (its map, routes and danger),
// Taps (its hands); the decisions are here, the chase in AutoPlayerChase.cpp.
#include <string>
#include <vector>

#include "autoplay/Routes.h"
#include "autoplay/Sight.h"
#include "autoplay/Taps.h"

class AutoPlayer {
 public:
  using PointF = autoplay::PointF;
  using Cell = autoplay::Cell;
  using Seen = autoplay::Seen;

  explicit AutoPlayer(GameLayer* layer);

  // One decision; call it every few frames. Returns false once the fox is gone.
  bool think(float now);

  // Items bought so far ("fast", "hidden", "time").
  const std::vector<std::string>& itemsBought() const { return taps_.items; }
  // The nearest a threat (or bullet) came to the fox, in cells.
  float nearestThreat() const { return nearest_; }
  int taps() const { return taps_.count; }
  // The actors (not the fox) and bullets the last look saw.
  std::vector<Seen> seenActors() const;
  const std::vector<Seen>& seenBullets() const { return sight_.bullets; }
  // Each decision to stderr, for tuning.
  void trace(bool on);
  // The player-like profile: it sees only the actors the window shows (not
  // those hidden in cover or under the HUD band), judges each kind by what
  // the quotas say rather than by its numbers, remembers where it last saw
  // what it wants, and taps up to a third of a cell off.
  void person(bool on, long seed);

 private:
  bool dodgeBullets();
  bool flee(bool survival);
  void useItems();

  // The chase.
  bool chase();
  bool waitForShot(const Seen& hunter);
  bool sidestep(const Seen& hunter);
  bool othersJustFired(const Seen& hunter, float cells) const;
  bool closeIn(const Seen& prey);
  bool keepRunning(const Cell& here, const std::vector<Cell>& best) const;
  // The fast player's hunter chase (AutoPlayerHunters.cpp).
  bool engageHunter(const Seen& hunter);
  bool shotFree(const std::vector<Cell>& cells, const engine::Node* except) const;
  bool seenBy(const Seen& hunter, PointF p, const Cell& c, float margin) const;
  float rushSeconds(const std::vector<Cell>& route, const Seen& hunter, PointF from) const;
  PointF alongRoute(const std::vector<Cell>& route, float t) const;
  bool rushBeatsShot(const std::vector<Cell>& route, const Seen& hunter) const;
  Cell straightFirst(const Cell& here, const Cell& to, float allowed, PointF preyVelocity) const;
  bool explore();
  bool goToward(PointF goal);

  GameLayer* layer_;
  autoplay::Sight sight_;
  autoplay::Routes routes_{sight_};
  autoplay::Taps taps_;
  float nearest_ = 1e9f;
  bool trace_ = false;
  int lastLeft_ = -1;
  const engine::Node* chasing_ = nullptr;  // the prey of the last chase
  float daringUntil_ = -1;  // a held-up chase dares to be noticed until then
};
