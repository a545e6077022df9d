#pragma once
// What one level asks of the player: its clocks and its catch quota.
#include "game/ActorKinds.h"

class GameProfile {
 public:
  static GameProfile* create(int level);  // owned by the caller
  virtual ~GameProfile() = default;

  int level() const { return level_; }
  void level(int value) { level_ = value; }
  long limitTotalTime() const { return limitTotalTime_; }
  void limitTotalTime(long seconds) { limitTotalTime_ = seconds; }
  long limitItemTime() const { return limitItemTime_; }
  void limitItemTime(long seconds) { limitItemTime_ = seconds; }
  // The catch target of an actor kind; 0 for kinds without a quota and
  // anything outside the kind table's bounds.
  int targetOf(int type) const;
  void target(int type, int count);

 private:
  int level_ = 1;
  long limitTotalTime_ = 0;
  long limitItemTime_ = 0;
  int targets_[KindTable::kMaxKinds] = {};
};
