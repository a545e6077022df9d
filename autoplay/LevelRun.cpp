/*
 * Plays a level on the real game screen with a virtual clock, so a run's length is counted in
 * stepped frames, not real time. playLevel rebuilds the engine, writes a save with earlier levels
 * and coins, loads the scene and hands it to playShownLevel, which also works on a scene that is
 * already running. That one first gets through a tutorial, then alternates the player's decisions
 * with single frames until a result dialog or a time limit ends the loop. The clock is passed by
 * pointer, so the tutorial and the play after it share one timeline.
 */
#include "autoplay/LevelRun.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <thread>

#include "autoplay/AutoPlayer.h"
#include "core/AppCore.h"
#include "core/ScreenSolution.h"
#include "core/Utility.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/render/Backend.h"
#include "engine/render/SpriteFrame.h"
#include "engine/services/Audio.h"
#include "engine/services/FileSystem.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/MainThreadQueue.h"
#include "game/GameRules.h"
#include "game/GameControl.h"
#include "game/LimitView.h"
#include "gamescreen/GameLayer.h"
#include "gamescreen/GameScene.h"
#include "engine/input/Menu.h"
#include "dialogs/GetCoinsOptionDialog.h"
#include "gamescreen/TutorialLayer.h"
#include "gamescreen/TutorialManager.h"
#include "game/GameBg.h"
#include "ui/DialogBase.h"
#include "xml/XmlNode.h"
#include "xml/XmlParser.h"

using quorvane::AppCore;
using quorvane::ScreenSolution;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kFastThought = 0.1f;
constexpr float kPersonThought = 0.35f;
constexpr float kGrace = 200.0f;      // seconds past the clocks before giving up
// Counted in frames: 900 at 1/60 s is 15 virtual seconds.
constexpr int kTutorialFrames = 900;  // a tutorial step that takes longer is stuck
constexpr int kStrayFrames = 30;

}  // namespace

// Runs before a level and again after it, so it has to work on an engine in either state. Scene
// and layer pointers must not be used afterwards. The calling thread is registered as the main
// one, so the frames should be stepped from that same thread.
void resetEngine(const RunOptions& options) {
  engine::Director::get().shutdown();
  engine::MainThreadQueue::get().clear();
  engine::MainThreadQueue::get().setMainThread(std::this_thread::get_id());
  engine::ReleasePool::get().drain();
  engine::Director::get().setBackend(engine::makeNullBackend(options.window));
  engine::FileSystem::get().setSearchRoots({options.assetsDir});
  engine::Audio::shutdown();
}

void openFreshSave(const RunOptions& options) {
  // The error code overloads keep a failure from throwing, and the code is not read: a folder that
  // already exists or a store that is not there yet is normal here.
  std::error_code ec;
  std::filesystem::create_directories(options.dataDir, ec);
  const std::string store = options.dataDir + "/kestrune.store";
  std::filesystem::remove(store, ec);
  engine::KeyValueStore::get().clear();
  engine::KeyValueStore::get().open(store);
}

float thinkInterval(const RunOptions& options) { return options.person ? kPersonThought : kFastThought; }

// Adds up levels 1 to level - 1, so level 1 gives 0. A level file that does not parse adds
// nothing.
long coinsBefore(int level) {
  long coins = 0;
  for (int l = 1; l < level; ++l) {
    std::unique_ptr<quorvane::XmlNode> root(
        quorvane::XmlParser::parseFile(quorvane::Utility::formatString("level/%02d.xml", l)));
    if (!root) continue;
    const KindTable& kinds = GameRules::kinds();
    for (int t = 0; t < kinds.count(); ++t) {
      const std::string& quota = kinds.row(t).quota;
      if (!quota.empty()) coins += root->getAttrInt(quota.c_str(), 0) * GameControl::rewardOf(t, false);
    }
    // The first-completion bonus, five coins a second left, with half the clock left.
    coins += static_cast<long>(root->getAttrLong("totalTime", 0) * 0.5 * 5);
  }
  return coins;
}

namespace {

// A save as a player has it on reaching the level.
void prepareSave(int level, const RunOptions& options) {
  // The store is emptied and opened before the settings load. The coins are then added to the
  // balance the load leaves, not put in its place.
  openFreshSave(options);
  AppCore::Setting.load();
  const long coins = coinsBefore(level);
  for (int l = 1; l < level; ++l) AppCore::Setting.setLevelModel(l, 1);
  AppCore::Setting.setCoins(static_cast<int>(AppCore::Setting.coins() + coins));
}

}  // namespace

namespace {


// The visible menu item with the tag under root, or null.
engine::Node* findItem(engine::Node* root, int tag) {
  // Depth first, each child before its own subtree. A hidden item is not returned, but the search
  // still goes on below it. The root itself is not tested.
  for (engine::Node* child : root->children()) {
    if (dynamic_cast<engine::MenuItem*>(child) && child->tag() == tag && child->visible()) return child;
    if (engine::Node* found = findItem(child, tag)) return found;
  }
  return nullptr;
}

// Follows the tutorial's steps as a player does: a tap anywhere on a
// message, a tap where the hand points (the person misses its centre by up
// to a third of a cell), then waits until the step is done. False when a
// step never goes.
bool followTutorial(GameLayer* layer, const RunOptions& options, float* clock) {
  // Seeded from the seed and the level alone, so the same pair repeats the same misses: seed 1 on
  // level 3 gives 104732.
  std::mt19937 aim(static_cast<unsigned>(options.seed * 104729 + layer->level()));
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  engine::Director& director = engine::Director::get();
  const engine::Size window = director.windowSize();
  auto frame = [&] {
    director.stepFrame(kFrame);
    *clock += kFrame;
  };
  // Twenty steps at most. The return after the loop tells a finished tutorial from one that still
  // shows.
  for (int steps = 0; steps < 20 && layer->tutorialLayer(); ++steps) {
    for (int i = 0; i < 30; ++i) frame();  // reading it
    // Fetched again because the layer may have gone during the half second of reading.
    TutorialLayer* shown = layer->tutorialLayer();
    if (!shown) break;
    engine::Vec2 at{window.width * 0.5f, window.height * 0.5f};
    if (engine::Sprite* hand = shown->hand()) {
      // The hand's position is in its parent's space, while touches are given in world
      // coordinates.
      at = hand->parent()->toWorld(hand->position());
      if (options.person) {
        const float reach = static_cast<float>(GameBg::CellSize()) / 3.0f;
        const float angle = 6.2831853f * unit(aim);
        const float r = reach * unit(aim);
        at = at + engine::Vec2{r * std::cos(angle), r * std::sin(angle)};
      }
    } else {
      // A message goes on from a tap on the map, clear of the band and buttons.
      for (const engine::Rect& r : layer->coveredAreas()) {
        // In an 800 by 480 window the tap starts at y 240; an area reaching up to 260 moves it to
        // 261.
        if (r.contains(at)) at.y = std::max(at.y, r.maxY() + 1);
      }
    }
    // The step may free its layer while frames run, so it is watched through a weak reference.
    // Freed or detached from its parent both count as done.
    engine::WeakRef<TutorialLayer> before(shown);
    director.touchBegan(at);
    frame();
    director.touchEnded(at);
    frame();
    for (int i = 0; i < kTutorialFrames && before.get() && before.get()->parent(); ++i) frame();
    if (before.get() && before.get()->parent()) return false;
  }
  return !layer->tutorialLayer();
}

// Its close button when it has one, else back.
void closeStrayDialog(GameScene* scene) {
  engine::Director& director = engine::Director::get();
  DialogBase* dialog = scene->getCurrentDialog();
  // Only this dialog is closed by its own button. Any other, or this one without a visible button,
  // gets the back key.
  if (dialog && dialog->tag() == GameLayer::kGetCoinsDialog) {
    if (engine::Node* close = findItem(dialog, GetCoinsOptionDialog::kCloseTag)) {
      const engine::Size s = close->contentSize();
      const engine::Vec2 at = close->toWorld({s.width * 0.5f, s.height * 0.5f});
      director.touchBegan(at);
      director.stepFrame(kFrame);
      director.touchEnded(at);
      return;
    }
  }
  director.keyReleased(engine::kKeyBack);
}

}  // namespace

LevelOutcome playShownLevel(GameScene* scene, const RunOptions& options, float* clock) {
  LevelOutcome out;
  engine::Director& director = engine::Director::get();
  GameLayer* layer = scene ? scene->gameLayer() : nullptr;
  out.level = layer ? layer->level() : 0;
  // Without a layer and its controller there is nothing to play, and the outcome returns with its
  // default figures.
  out.built = layer && layer->controller();
  if (!out.built) {
    out.end = "not built";
    return out;
  }
  // Taken before the tutorial, so the reported seconds include it.
  const float start = *clock;
  LimitView* total = layer->totalTimeView();
  LimitView* item = layer->itemTimeView();
  out.totalLimit = total ? total->limit() : 0;
  out.itemLimit = item ? item->limit() : 0;
  // Starts at the full limit so that the minimum taken each frame can only bring it down.
  out.itemLowest = out.itemLimit;
  out.coinsAtStart = AppCore::Setting.coins();
  bool anyTarget = false;
  // Starts at 1 because kind 0 is the fox. A level with no quota on show for any other kind counts
  // as survival.
  for (int t = 1; t < GameControl::kTypes; ++t) anyTarget = anyTarget || layer->targetView(t);
  out.survival = !anyTarget;
  if (layer->tutorialLayer() && !followTutorial(layer, options, clock)) {
    out.end = "tutorial";
    out.seconds = *clock - start;
    return out;
  }

  if (options.trace) std::fprintf(stderr, "== level %d at %.1f s\n", out.level, *clock);
  AutoPlayer player(layer);
  player.trace(options.trace);
  // Level and attempt both shift the seed, so a replay plays out with another hand: seed 1, level
  // 5, attempt 2 gives 7919 + 5 + 104729 = 112653.
  player.person(options.person, options.seed * 7919 + out.level + 104729L * (options.attempt - 1));
  // 0.1 s makes 6 frames and 0.35 s makes 21. The floor of 1 keeps the modulo below from dividing
  // by zero.
  const int framesPerThought = std::max(1, static_cast<int>(std::lround(thinkInterval(options) / kFrame)));
  // Set after the tutorial, so its time does not count against the limit. With clocks of 90 and 30
  // seconds the loop gives up 290 seconds from here.
  const float giveUp = *clock + std::max(out.totalLimit, out.itemLimit) + kGrace;
  int strayFrames = 0;
  for (int frame = 0; *clock < giveUp; ++frame) {
    // Decides before the frame is stepped, starting with frame 0, and holds still while a dialog
    // is up.
    if (!options.idle && frame % framesPerThought == 0 && !scene->getCurrentDialog()) player.think(*clock);
    director.stepFrame(kFrame);
    *clock += kFrame;
    if (item) out.itemLowest = std::min(out.itemLowest, item->value());
    // A free clock from the tutorial raises the clock's top.
    if (total) out.totalLimit = std::max(out.totalLimit, total->value());
    const DialogBase* dialog = scene->getCurrentDialog();
    if (!dialog) continue;
    if (options.trace) player.think(*clock);
    if (dialog->tag() == GameLayer::kLevelCompleteDialog) {
      out.won = true;
      out.end = "won";
    } else if (dialog->tag() == GameLayer::kLevelUncompleteDialog) {
      // A live controller that no longer has a fox means the fox was lost; otherwise the loss is
      // put down to the clock.
      out.end = layer->controller() && !layer->controller()->fox() ? "fox" : "time";
    } else if (dialog->tag() == GameLayer::kGameInvalidDialog) {
      out.end = "invalid";
    } else {
      // Another dialog (free coins after a missed button, pause): closed,
      // as a player would, once it has slid in.
      if (++strayFrames > kStrayFrames) {
        if (options.trace) std::fprintf(stderr, "%6.1f closing dialog %d\n", *clock, dialog->tag());
        closeStrayDialog(scene);
        strayFrames = 0;
      }
      continue;
    }
    // Reached only from the three result dialogs; a stray one has already gone on to the next
    // frame.
    break;
  }
  // No result dialog came before the time limit.
  if (out.end.empty()) out.end = "stuck";
  out.seconds = *clock - start;
  out.totalLeft = total ? total->value() : 0;
  out.nearest = player.nearestThreat();
  out.items = player.itemsBought();
  return out;
}

LevelOutcome playLevel(int level, const RunOptions& options) {
  LevelOutcome out;
  out.level = level;
  resetEngine(options);
  ScreenSolution::reset();
  ScreenSolution::init();
  prepareSave(level, options);
  AppCore::Sound.setEffectStatus(AppCore::Setting.soundEffect());
  AppCore::Sound.setBgVolume(AppCore::Setting.soundBg());
  AppCore::Language.load("en");
  // A returning player: the tutorial's hints are known.
  AppCore::Tutorials.release();
  GameControl::SpriteMng.clear();
  // Seeds the game's own random numbers by seed and level, apart from the player's: seed 1 on
  // level 7 gives 1007.
  quorvane::Utility::seedRandom(options.seed * 1000 + level);
  engine::SpriteFrameCache::get().addSheet(ScreenSolution::getImgStd("sprite.plist"));

  GameScene* scene = GameScene::create();
  if (!scene || !scene->load(level)) {
    out.end = "not built";
    resetEngine(options);
    return out;
  }
  engine::Director& director = engine::Director::get();
  director.runScene(scene);
  // One frame with the scene running before play starts; it is not counted in the clock.
  director.stepFrame(kFrame);
  float clock = 0;
  out = playShownLevel(scene, options, &clock);
  // The whole outcome was just replaced, and its level is 0 when the scene had no layer, so the
  // requested number is put back.
  out.level = level;
  // The outcome holds plain values and strings, so it outlives the scene that is torn down here.
  resetEngine(options);
  return out;
}
