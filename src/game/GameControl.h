#pragma once
// The play controller: one per level played. Loads the level into the map
// and the actors, runs the movement tick (every frame) and the rule tick
// (ten times a second), steers the fox from taps, keeps it in view, applies
// the items, keeps the level's coins and tells the game screen how the
// level ends. It scrolls the world by moving itself; everything inside is
// in map coordinates.
#include <vector>

#include "anim/SpriteManager.h"
#include "core/Counter.h"
#include "core/Utility.h"
#include "engine/base/RefArray.h"
#include "engine/scene/Sprite.h"
#include "game/ActorKinds.h"
#include "game/GameBase.h"
#include "game/MatrixElement.h"

class GameBg;
class PlayListener;
class GameProfile;
class GameSprite;
class HunterSprite;
namespace quorvane {
class XmlNode;
}

class GameControl : public quorvane::GameBase {
 public:
  using PointF = quorvane::PointF;
  using SizeF = quorvane::SizeF;
  using MatrixElement = quorvane::MatrixElement;

  // Path marker tags.
  static constexpr int kNavEnd = 128;
  static constexpr int kNavLine = 129;
  static constexpr int kNavCorner = 130;
  static constexpr int kNavZ = 100;
  static constexpr float kMoveInterval = 0.01f;
  static constexpr float kRuleInterval = 0.1f;
  // Bounds of the per-kind counters (the kind table has at most this many).
  static constexpr int kTypes = KindTable::kMaxKinds;

  // The animation cache shared by every screen and by the actors.
  static quorvane::SpriteManager SpriteMng;

  // The listener is not retained: the screen owns the controller.
  static GameControl* create(PlayListener* screen);  // autoreleased, or null
  ~GameControl() override;
  using quorvane::GameBase::init;
  bool init() override;

  // Builds the level; false (and nothing playing) when the document is
  // missing or cannot make a map.
  bool loadGame(int level, SizeF size);

  // --- queries ----------------------------------------------------------------
  GameProfile* profile() const { return profile_; }
  float downTotalTime() const { return downTotalTime_; }
  float downItemTime() const { return downItemTime_; }
  // Counter t (index by actor type) of animals still to catch, kTypes long.
  int* countSprite() { return counters_; }
  long coins() const { return coins_; }
  void coins(long value) { coins_ = quorvane::counter::clamp(value); }  // 0 .. the counters' ceiling
  bool noTarget() const { return noTarget_; }

  // What the HUD shows of the play, as plain values: a screen compares it
  // with what it shows and writes only on a change. A clock counts by the
  // whole seconds it shows, and whether it sits on one exactly, so that a
  // warning at a whole second is crossed on the same tick as before.
  struct ClockKey {
    int seconds = 0;
    bool onSecond = false;
    static ClockKey of(float left) {
      const int seconds = static_cast<int>(left);
      return {seconds, left == static_cast<float>(seconds)};
    }
    bool operator==(const ClockKey&) const = default;
  };
  struct HudValues {
    int counters[kTypes] = {};
    long coins = 0;
    float totalLeft = 0;  // the clocks as they were when read
    float itemLeft = 0;
    ClockKey total;
    ClockKey item;
  };
  HudValues hudValues() const;
  // Whether shown is what hudValues() would give, without building it.
  // Inline: the screen asks on every rule tick.
  bool hudShows(const HudValues& shown) const {
    if (shown.coins != coins_) return false;
    int differ = 0;  // no early way out: the compiler compares them all at once
    for (int t = 0; t < kTypes; ++t) differ |= shown.counters[t] ^ counters_[t];
    if (differ != 0) return false;
    // A clock that stands still needs no whole second worked out.
    return (shown.totalLeft == downTotalTime_ || shown.total == ClockKey::of(downTotalTime_)) &&
           (shown.itemLeft == downItemTime_ || shown.item == ClockKey::of(downItemTime_));
  }
  GameSprite* fox() const { return fox_; }
  GameBg* map() const { return map_; }
  engine::RefArray* sprites() const { return sprites_.get(); }
  engine::RefArray* bullets() const { return bullets_.get(); }
  engine::RefArray* navs() const { return navs_.get(); }
  engine::RefArray* keepAlive() const { return keepAlive_.get(); }
  PointF getFoxPostion() const;
  MatrixElement getFoxInMatrix() const;
  MatrixElement getMatrix(const PointF* p) const;
  MatrixElement convertUI2GL(const char* text) const;
  PointF getCenterCell(const MatrixElement* cell) const;

  // --- control ----------------------------------------------------------------
  void setGameStatus(int status) override;
  virtual void touched(const PointF* point);
  bool setFast();
  bool setFoxHidden();
  bool setTimeExpand();
  // Centres the view on p (halfway to the focus cell while one is set),
  // clamped to the map plus its margins.
  void setViewCenter(PointF p);
  // Room the view may scroll past the map's top and bottom edges, so that the
  // edge rows can come out from under what the screen draws over them.
  void setViewMargins(float top, float bottom);
  // A cell the view keeps in sight next to the fox (a tutorial's target);
  // null clears it. Both re-centre the view on the fox.
  void setViewFocus(const MatrixElement* cell);
  bool hasViewFocus() const { return hasFocus_; }
  // The map rectangle the window shows now.
  quorvane::RectF viewRect() const;
  // Moving the controller also culls the world.
  void setPosition(PointF p) override;
  void setPosition(float x, float y) { setPosition(PointF(x, y)); }
  void onExit() override;

  // --- ticks -----------------------------------------------------------------
  virtual void refreshView();
  virtual void refreshView(GameSprite* actor);
  virtual void doSpriteMove(float dt);
  virtual void spriteMove(float dt, GameSprite* actor);
  virtual void spriteMoveEnd(GameSprite* actor);
  virtual void hunterShooting(HunterSprite* hunter);
  virtual void bulletMoveEnd(engine::Sprite* bullet);
  virtual bool bulletColision(engine::Sprite* bullet);
  virtual void doUpdate(float dt);

  // --- path markers ---------------------------------------------------------------
  void createNav(const std::vector<MatrixElement>& cells);
  void createNav(const MatrixElement& from, const MatrixElement& to);
  void createNav(const MatrixElement& cell, int tag, int trans);
  void removeNav();
  void removeNav(const MatrixElement& cell);
  void removeInvalidPos(engine::Node* icon);
  // Transform codes of the end marker and of the corner marker.
  static int endTransform(const MatrixElement& before, const MatrixElement& target);
  static int cornerTransform(const MatrixElement& from, const MatrixElement& corner,
                             const MatrixElement& to);

  // --- animal behaviour --------------------------------------------------------------
  void findPrey();
  void findPrey(GameSprite* actor);
  void findEnemy();
  void findEnemy(GameSprite* actor);
  static bool preyValid(int hunterType, int otherType);
  static bool enemyValid(int type, int otherType);
  std::vector<MatrixElement> getMatrixAllow(GameSprite* actor) const;
  std::vector<PointF> randomNewPosition(GameSprite* actor) const;
  void randomGameSpriteState(GameSprite* actor, const int* list, int n);
  // What an actor does when its action ends (event 101).
  void chooseIdle(GameSprite* actor);

  // --- encounters, deaths, shots and rewards -------------------------------------------
  void checkCollision();
  bool checkCollision(GameSprite* attacker, int* marks);
  void collisionEnd(engine::Node* cloud, void* data);
  void eventGameSprite(engine::Node* actor, void* data);
  void dieGameSprite(GameSprite* actor);
  void removeGameSprite(GameSprite* killer, GameSprite* victim);
  void checkAvailableAnimal();
  // A run of the fox or a rabbit that ends on a hole comes out at its link.
  void applyHole(GameSprite* actor);
  // Coins for a caught animal; the higher column on the latest completed level.
  static long rewardOf(int type, bool latestLevel);
  bool isLatestCompletedLevel() const;
  // True once this controller has told the screen the level is over.
  bool levelEnded() const { return levelEnded_; }

 protected:
  GameControl() = default;
  friend struct engine::NodeFactory;

 private:
  // The screen first, then init(): the one the factory calls.
  bool init(PlayListener* screen);
  bool buildActors(quorvane::XmlNode* spriteNode);
  GameSprite* createActor(quorvane::XmlNode* node);
  void startTimers();
  void stopTimers();
  GameSprite* actorAt(size_t index) const;
  bool hasFox() const;
  void handleCellChange(GameSprite* actor);
  void keepUntilFrameEnd(engine::Ref* object);
  void endLevel(bool won);
  bool ruleTickClock(float dt);
  bool senses(GameSprite* seeker, GameSprite* target) const;
  // Counts the remaining actors without `leaving`, which is on its way out.
  void checkAvailableAnimal(GameSprite* leaving);
  void holdStill();
  void letGo();

  engine::RefPtr<engine::RefArray> keepAlive_;
  GameProfile* profile_ = nullptr;         // owned
  float downTotalTime_ = 0;
  float downItemTime_ = 0;
  int counters_[kTypes] = {};
  long coins_ = 0;
  bool noTarget_ = false;
  GameSprite* fox_ = nullptr;              // in sprites_
  engine::RefPtr<engine::RefArray> sprites_;
  // What a pause held still beyond the actors themselves (their animations,
  // the water), to let go of on play.
  std::vector<engine::RefPtr<engine::Node>> heldStill_;
  engine::RefPtr<engine::RefArray> bullets_;
  engine::RefPtr<engine::RefArray> navs_;
  GameBg* map_ = nullptr;                  // a child
  PlayListener* screen_ = nullptr;         // not retained
  bool invalidShown_ = false;
  bool levelEnded_ = false;
  float marginTop_ = 0;
  float marginBottom_ = 0;
  bool hasFocus_ = false;
  MatrixElement focus_;
};
