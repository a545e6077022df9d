#pragma once
// The layer a level is played on. It owns the play controller and is the
// only thing the controller talks to: the five operations below.
#include "ui/LayerEx.h"

class GameControl;

class GameLayer : public LayerEx {
 public:
  static GameLayer* create(engine::Size size);  // autoreleased, or null
  using LayerEx::init;
  bool init(engine::Size size) override;

  // A new controller for the level replaces the old one (released at the
  // next frame). False when the level cannot be built.
  bool loadGame(int level);
  GameControl* controller() const { return controller_; }

  // --- called by the controller ------------------------------------------
  // Only the first end of a level counts: later calls for the same
  // controller are ignored.
  virtual void levelCompleted(int level, long coins);
  virtual void levelUncompleted(int level, long coins);
  virtual void refreshInfo();
  virtual void gameControlUpdatePosition();
  virtual void showMsgGameInvalidDialog();

  // Whether the current controller's level has ended, and how.
  bool levelOver() const { return levelOver_; }
  bool levelWon() const { return levelWon_; }

 protected:
  GameLayer() = default;
  friend struct engine::NodeFactory;

  // The first end of the current level; false for a repeat.
  bool takeLevelEnd(bool won);

 private:
  GameControl* controller_ = nullptr;  // a child
  bool levelOver_ = false;
  bool levelWon_ = false;
};
