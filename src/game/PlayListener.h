#pragma once
// What the play controller tells the screen it plays on. The game screen
// implements it; the controller knows no screen beyond these calls.

class PlayListener {
 public:
  // The level ended: won or lost, with the coins the level earned.
  virtual void levelCompleted(int level, long coins) = 0;
  virtual void levelUncompleted(int level, long coins) = 0;
  // On every rule tick: the counters, clocks or coins may have changed
  // and the actors moved.
  virtual void refreshInfo() = 0;
  // The map moved under the window.
  virtual void gameControlUpdatePosition() = 0;
  // The level can no longer be won: an actor it needs is gone.
  virtual void showMsgGameInvalidDialog() = 0;

 protected:
  ~PlayListener() = default;
};
