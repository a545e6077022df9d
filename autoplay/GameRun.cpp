/*
 * Plays the game from a fresh save through its own screens, by touches at the centre of buttons.
 * playWholeGame sets up the engine, lets reachLevelOne tap through the first screens, then hands
 * each level shown to playShownLevel and presses replay or next on the dialog that follows.
 * Screens steps the director frame by frame and moves the one clock that the level play also gets.
 * Any text in `stopped` ends the run, and says where.
 */
#include "autoplay/GameRun.h"

#include <algorithm>

#include "core/AppCore.h"
#include "core/DeploymentSettings.h"
#include "core/ScreenSolution.h"
#include "core/Utility.h"
#include "engine/core/Director.h"
#include "engine/input/Menu.h"
#include "game/GameControl.h"
#include "gamescreen/GameEndDialog.h"
#include "gamescreen/GameLayer.h"
#include "gamescreen/GameScene.h"
#include "gamescreen/LevelCompleteDialog.h"
#include "gamescreen/LevelUncompleteDialog.h"
#include "screens/HomeLayer.h"
#include "screens/HomeScene.h"
#include "screens/LanguageChoice.h"
#include "screens/LanguageLayer.h"
#include "screens/LevelLayer.h"
#include "ui/Button.h"
#include "ui/DialogBase.h"
#include "ui/SceneEx.h"
#include "ui/ViewPage.h"

using quorvane::AppCore;

// Counts first tries only: playWholeGame stores the first try's result, so a level won on a replay
// is not in this number.
int GameOutcome::won() const {
  int n = 0;
  for (const LevelOutcome& l : levels) n += l.won ? 1 : 0;
  return n;
}

namespace {

// Game time moves by this fixed step and not by the real clock.
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kLastLevel = 28;
constexpr float kPersonLookFirst = 0.6f;

// The screens between the levels, as a player's taps go through them.
class Screens {
 public:
  explicit Screens(float* clock) : clock_(clock) {}

  void frame() {
    engine::Director::get().stepFrame(kFrame);
    *clock_ += kFrame;
  }
  void wait(float seconds) {
    // Rounds to the nearest frame, so 0.4 s is 24 frames even if the division comes out a hair
    // under 24.
    for (int i = static_cast<int>(seconds / kFrame + 0.5f); i > 0; --i) frame();
  }
  // Finger down and up are a frame apart, so a tap itself moves the clock by two frames.
  void tap(engine::Vec2 p) {
    engine::Director& director = engine::Director::get();
    director.touchBegan(p);
    frame();
    director.touchEnded(p);
    frame();
  }
  static engine::Vec2 centreOf(const engine::Node* n) {
    const engine::Size s = n->contentSize();
    return n->toWorld({s.width * 0.5f, s.height * 0.5f});
  }

  SceneEx* running() const { return SceneEx::currentScene(); }
  DialogBase* dialog() const { return running() ? running()->getCurrentDialog() : nullptr; }
  int dialogTag() const { return dialog() ? dialog()->tag() : engine::kNoTag; }

  // Depth first, the root included; the first match in child order wins, and null means none.
  template <class T>
  static T* find(engine::Node* root) {
    if (!root) return nullptr;
    if (auto* hit = dynamic_cast<T*>(root)) return hit;
    for (engine::Node* child : root->children()) {
      if (T* hit = find<T>(child)) return hit;
    }
    return nullptr;
  }
  template <class T>
  static void findAll(engine::Node* root, std::vector<T*>* out) {
    if (!root) return;
    if (auto* hit = dynamic_cast<T*>(root)) out->push_back(hit);
    for (engine::Node* child : root->children()) findAll<T>(child, out);
  }

  // The visible item with the tag on the top dialog (else the scene), tapped
  // once it has slid in, then `after` seconds to take in what it opens.
  // False when there is none.
  bool press(int tag, float after = 0.1f) {
    wait(0.4f);
    // Looked up after the wait, so a dialog that opened meanwhile is the one searched. With a
    // dialog up, items of the scene behind it are not found.
    engine::Node* root = dialog() ? static_cast<engine::Node*>(dialog()) : running();
    std::vector<engine::MenuItem*> items;
    findAll<engine::MenuItem>(root, &items);
    for (engine::MenuItem* item : items) {
      if (item->tag() == tag && item->visible()) {
        tap(centreOf(item));
        wait(after);
        // True says only that the item was tapped. Whether the right screen opened is for the
        // caller to check.
        return true;
      }
    }
    return false;
  }

  // The level list's button for the level, tapped.
  bool openLevel(int level) {
    // Fails when the level list is not the screen shown. The button is tapped where it lies; no
    // page is turned to reach it.
    LevelLayer* list = find<LevelLayer>(running());
    if (!list || !list->pager()) return false;
    std::vector<Button*> buttons;
    findAll<Button>(list->pager(), &buttons);
    for (Button* b : buttons) {
      if (b->tag() == LevelLayer::kLevelTag && b->value() == level) {
        tap(centreOf(b));
        wait(0.1f);
        return true;
      }
    }
    return false;
  }

 private:
  float* clock_;
};

// From the first start to level 1 on screen; "" or where it went wrong.
std::string reachLevelOne(Screens& s) {
  engine::Director::get().runScene(HomeScene::create());
  s.wait(0.2f);
  if (!Screens::find<LanguageLayer>(s.running())) return "no language screen on the first start";
  if (!s.press(kEnglishTag)) return "no English button";
  s.wait(0.3f);
  if (!Screens::find<HomeLayer>(s.running())) return "no home screen after the language";
  // A dialog here would hide the play button from press, which searches the dialog first.
  if (s.dialog()) return "a dialog over home on the first start";
  if (!s.press(HomeLayer::kPlayTag)) return "no play button";
  s.wait(0.3f);
  if (!s.openLevel(1)) return "no level 1 in the level list";
  s.wait(0.3f);
  if (!dynamic_cast<GameScene*>(s.running())) return "level 1 did not open";
  return "";
}

}  // namespace

GameOutcome playWholeGame(const RunOptions& options, const std::function<void(const LevelOutcome&)>& onLevel) {
  GameOutcome game;
  resetEngine(options);
  quorvane::ScreenSolution::reset();
  openFreshSave(options);
  GameControl::SpriteMng.clear();
  // Covers the screens before level 1; each try at a level seeds again.
  quorvane::Utility::seedRandom(options.seed);
  engine::RefPtr<AppCore> core(AppCore::create());
  if (!core || !quorvane::DeploymentSettings::shared().loadAsset()) {
    game.stopped = "the game could not start";
    return game;
  }
  core->doLoadResource();
  float clock = 0;
  Screens s(&clock);
  // A person takes the new level in before the first tap; the fast player
  // starts at once (the clocks run meanwhile either way).
  const float lookFirst = options.person ? kPersonLookFirst : 0.0f;
  game.stopped = reachLevelOne(s);

  // A lastLevel of 0 still plays level 1, and 40 stops at 28.
  const int last = std::clamp(options.lastLevel, 1, kLastLevel);
  for (int level = 1; game.stopped.empty() && level <= last; ++level) {
    LevelOutcome first;
    // Left either by a win or by setting game.stopped, which also ends the outer loop.
    for (int tries = 1;; ++tries) {
      auto* scene = dynamic_cast<GameScene*>(s.running());
      GameLayer* layer = scene ? scene->gameLayer() : nullptr;
      // Checked before each try, since a press of replay or next does not tell what it opened.
      if (!layer || layer->level() != level) {
        game.stopped = quorvane::Utility::formatString("level %d is not on screen", level);
        break;
      }
      // Each attempt's chances start from the seed, whatever came before.
      quorvane::Utility::seedRandom(options.seed * 1000 + level + 100L * (tries - 1));
      RunOptions attempt = options;
      attempt.attempt = tries;
      LevelOutcome out = playShownLevel(scene, attempt, &clock);
      out.level = level;
      // The record keeps try 1's result while the two counts follow the later tries: lost, lost,
      // won gives won = false, tries = 3, wonOnTry = 3.
      if (tries == 1) first = out;
      first.tries = tries;
      first.wonOnTry = out.won ? tries : 0;
      if (out.won) break;
      if (tries >= (options.person ? kPersonMaxTries : kMaxTries)) {
        game.stopped = quorvane::Utility::formatString("level %d lost %d times", level, tries);
        break;
      }
      // The dialog for an invalid game has a replay button with a tag of its own.
      const int replay = s.dialogTag() == GameLayer::kGameInvalidDialog ? GameLayer::kInvalidReplayTag
                                                                         : LevelUncompleteDialog::kReplayTag;
      // After "tutorial" or "stuck" the replay is not even pressed, as the test stops at the first
      // true part. A missing replay button ends the run with the same message.
      if (out.end == "tutorial" || out.end == "stuck" || !s.press(replay, lookFirst)) {
        game.stopped = quorvane::Utility::formatString("level %d: %s", level, out.end.c_str());
        break;
      }
    }
    game.levels.push_back(first);
    if (onLevel) onLevel(first);
    // Must come before the press below: a level given up on has no win to go on from.
    if (!game.stopped.empty()) break;
    // Pressed after the last level too, where it should bring up the game-end dialog looked for
    // below.
    if (!s.press(LevelCompleteDialog::kNextTag, lookFirst)) {
      game.stopped = quorvane::Utility::formatString("no next button after level %d", level);
      break;
    }
    if (level == kLastLevel) {
      s.wait(0.5f);
      game.gameEnd = s.dialogTag() == GameLayer::kGameEndDialog;
    }
  }
  // gameEnd can only be set after level 28, so a run asked to stop earlier ends with it false and
  // that is no failure.
  if (game.stopped.empty() && last == kLastLevel && !game.gameEnd) {
    game.stopped = "no game-end dialog after the last level";
  }
  // The director shuts down while core and the settings are still there; they are let go after it.
  engine::Director::get().shutdown();
  core = nullptr;
  quorvane::DeploymentSettings::shared().clear();
  GameControl::SpriteMng.clear();
  resetEngine(options);
  return game;
}
