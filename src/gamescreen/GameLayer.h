#pragma once
// The layer a level is played on: the play controller, the top bar with the
// level, coins, quotas and clocks, the pause and item buttons, the tutorial
// steps and the in-game dialogs. The controller talks to the game screen
// only through its PlayListener (the five calls marked below).
#include <vector>

#include "engine/input/Touch.h"
#include "game/ActorKinds.h"
#include "game/GameControl.h"
#include "game/PlayListener.h"
#include "ui/LayerEx.h"

class Button;
class LabelBmEx;
class LimitView;
class TargetView;
class TutorialLayer;
class TutorialModel;
namespace engine {
class ColorLayer;
class Sprite;
}  // namespace engine

class GameLayer : public LayerEx, public PlayListener {
 public:
  // Buttons of the screen.
  static constexpr int kPauseTag = 104;
  static constexpr int kFastTag = 121;
  static constexpr int kHiddenTag = 115;
  static constexpr int kTimeExpandTag = 117;
  // Item prices, paid from the level's coins.
  static constexpr long kFastPrice = 2000;
  static constexpr long kHiddenPrice = 500;
  static constexpr long kTimeExpandPrice = 1000;
  // Dialog tags on the scene's stack.
  static constexpr int kPauseDialog = 3;
  static constexpr int kLevelCompleteDialog = 4;
  static constexpr int kLevelUncompleteDialog = 5;
  static constexpr int kHelpDialog = 7;
  static constexpr int kHighScoreDialog = 11;
  static constexpr int kGameEndDialog = 16;
  static constexpr int kGetCoinsDialog = 18;
  static constexpr int kGameInvalidDialog = 21;
  // Buttons of the game-invalid message.
  static constexpr int kInvalidReplayTag = 122;
  static constexpr int kInvalidLevelsTag = 111;
  static constexpr int kLastLevel = 28;
  static constexpr int kTimeWarning = 15;
  static constexpr float kTintSeconds = 0.3f;
  // Analytics value of an event without one.
  static constexpr float kNoValue = -10000;

  static GameLayer* create(engine::Size size);  // autoreleased, or null
  using LayerEx::init;
  bool init(engine::Size size) override;

  // A new controller and HUD for the level replace the old ones (the old
  // controller goes at the next frame). False when the level cannot be built.
  bool loadGame(int level);
  void resetGame();
  void nextLevel();
  void playGame();
  void pauseGame();
  void stopGame();

  // --- called by the controller ------------------------------------------
  // Only the first end of a level counts (won, lost or the game-invalid
  // message): later calls for the same controller are ignored.
  void levelCompleted(int level, long coins) override;
  void levelUncompleted(int level, long coins) override;
  void refreshInfo() override;
  void gameControlUpdatePosition() override;
  void showMsgGameInvalidDialog() override;

  // --- dialogs: each handler gets (the dialog, the pressed button) -------
  void showPauseGameDialog();
  void showPauseGameDialog_dialogResult(engine::Node* dialog, void* button);
  void showHelpDialog(int page);
  void showHelpDialog_dialogResult(engine::Node* dialog, void* button);
  void showGetCoinsDialog();
  void showGetCoinsDialog_dialogResult(engine::Node* dialog, void* button);
  void showHighscoreOptionDialog();
  void showHighscoreOptionDialog_dialogResult(engine::Node* dialog, void* button);
  void showPostHighscoreDialog();
  void showPostHighscoreDialog_dialogResult(engine::Node* dialog, void* button);
  void showGameEndDialog();
  void showGameEndDialog_dialogResult(engine::Node* dialog, void* button);
  void levelCompleted_dialogResult(engine::Node* dialog, void* button);
  void levelUncompleted_dialogResult(engine::Node* dialog, void* button);
  void showMsgGameInvalidDialog_dialogResult(engine::Node* dialog, void* button);

  // Null takes the tutorial off the screen and enables the buttons.
  virtual void showTutorialLayer(TutorialModel* step);

  // Removes the field's node from the layer (with clean-up) and clears it.
  template <class T>
  void releaseChild(T*& field) {
    if (!field) return;
    if (field->parent() == this) remove(field, true);
    field = nullptr;
  }

  void onKeyBackClicked() override;
  void menuCallback(engine::Node* sender) override;
  void stPause() override;
  void stResume() override;
  bool onTouchBegan(const engine::Touch& touch) override;
  void onTouchMoved(const engine::Touch& touch) override;
  void onTouchEnded(const engine::Touch& touch) override;
  void onTouchCancelled(const engine::Touch& touch) override;

  // --- what is on screen ---------------------------------------------------
  GameControl* controller() const { return controller_; }
  int level() const { return level_; }
  Button* pauseButton() const { return pause_; }
  Button* fastButton() const { return fast_; }
  Button* hiddenButton() const { return hidden_; }
  Button* timeExpandButton() const { return timeExpand_; }
  engine::ColorLayer* topBar() const { return topBar_; }
  LabelBmEx* levelLabel() const { return levelLabel_; }
  LabelBmEx* coinsLabel() const { return coinsLabel_; }
  LimitView* totalTimeView() const { return totalTime_; }
  LimitView* itemTimeView() const { return itemTime_; }
  // By actor type, for kinds with a quota on this level; else null.
  TargetView* targetView(int type) const;
  TutorialLayer* tutorialLayer() const { return tutorialLayer_; }
  // What the screen draws over the map, in window coordinates: the HUD band
  // and the pause and item buttons. A tap there never reaches the map.
  std::vector<engine::Rect> coveredAreas() const;
  // The arrow at the window's edge towards the nearest animal of a kind the
  // quotas still ask for while none of that kind is in view; null or
  // invisible otherwise. Its tip (the child tagged kArrowTipTag) points at it.
  engine::Node* edgeArrow(int type) const;
  static constexpr int kArrowTipTag = 1;

  // Whether the current controller's level has ended, and how.
  bool levelOver() const { return levelOver_; }
  bool levelWon() const { return levelWon_; }

 protected:
  GameLayer() = default;
  friend struct engine::NodeFactory;

  // The first end of the current level; false for a repeat.
  bool takeLevelEnd(bool won);

 private:
  void addButtons();
  void releaseHud();
  void buildHud(int level);
  void addTargetViews();
  void addClockViews();
  // Writes the coins and quotas, then the clock warning.
  void showHud(const GameControl::HudValues& values);
  void refreshTimeWarning();
  // The map's top row comes out from under the HUD band.
  void applyViewMargins();
  void addEdgeArrows();
  void refreshEdgeArrows();
  engine::Rect arrowArea() const;
  bool nearestOfKind(int type, engine::Vec2 from, float viewTop, engine::Vec2* at, bool* inView) const;
  static void pointArrow(engine::Node* arrow, const engine::Rect& area, engine::Vec2 target);
  void setButtonsEnabled(bool on);
  void buyItem(int tag);
  bool applyItem(int tag);
  void advanceTutorial();
  // Coins the free-coins dialog put into the stored balance since the level
  // began go into the level's own count too, so the level's end keeps them.
  // Returns the coins taken over now.
  long takeGrantedCoins();
  void sendEvent(const char* event, float value);

  GameControl* controller_ = nullptr;  // a child
  Button* pause_ = nullptr;            // menu items
  Button* fast_ = nullptr;
  Button* hidden_ = nullptr;
  Button* timeExpand_ = nullptr;
  engine::ColorLayer* topBar_ = nullptr;  // children from here on
  LabelBmEx* levelLabel_ = nullptr;
  engine::Sprite* coinIcon_ = nullptr;
  LabelBmEx* coinsLabel_ = nullptr;
  long shownCoins_ = 0;  // what coinsLabel_ says
  LimitView* totalTime_ = nullptr;
  LimitView* itemTime_ = nullptr;
  TargetView* targetViews_[KindTable::kMaxKinds] = {};  // children, by actor type
  TutorialLayer* tutorialLayer_ = nullptr;
  engine::Node* edgeArrows_[KindTable::kMaxKinds] = {};  // children, by actor type
  int level_ = 0;
  int storedCoinsSeen_ = 0;
  unsigned long settingsSeen_ = 0;  // the settings' revision storedCoinsSeen_ was read at
  GameControl::HudValues shownHud_;  // what the bar shows, once hudShown_
  bool hudShown_ = false;
  bool anyEdgeArrow_ = false;
  bool levelOver_ = false;
  bool levelWon_ = false;
};
