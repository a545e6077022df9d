#pragma once
// What one level asks of the player: its clocks and its catch quota.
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
  int targetDucks() const { return targetDucks_; }
  void targetDucks(int count) { targetDucks_ = count; }
  int targetRabbits() const { return targetRabbits_; }
  void targetRabbits(int count) { targetRabbits_ = count; }
  int targetWolfs() const { return targetWolfs_; }
  void targetWolfs(int count) { targetWolfs_ = count; }
  int targetBears() const { return targetBears_; }
  void targetBears(int count) { targetBears_ = count; }
  int targetHunters() const { return targetHunters_; }
  void targetHunters(int count) { targetHunters_ = count; }

  // The target of an actor type (1 duck .. 5 hunter); 0 for the fox and
  // anything else.
  int targetOf(int type) const;

 private:
  int level_ = 1;
  long limitTotalTime_ = 0;
  long limitItemTime_ = 0;
  int targetDucks_ = 0;
  int targetRabbits_ = 0;
  int targetWolfs_ = 0;
  int targetBears_ = 0;
  int targetHunters_ = 0;
};
