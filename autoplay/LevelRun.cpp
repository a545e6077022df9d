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
#include "game/GameControl.h"
#include "game/LimitView.h"
#include "gamescreen/GameLayer.h"
#include "gamescreen/GameScene.h"
#include "engine/input/Menu.h"
#include "screens/GetCoinsOptionDialog.h"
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
constexpr int kTutorialFrames = 900;  // a tutorial step that takes longer is stuck
constexpr int kStrayFrames = 30;
// Where a level's clocks should leave the player: teaching levels may be
// generous, later ones must matter.
constexpr int kLastTeachingLevel = 5;
constexpr float kTeachingMaxMargin = 85;
constexpr float kMinMargin = 10;
constexpr float kMaxMargin = 70;

const char* const kTargetAttrs[] = {"", "ducks", "rabbits", "wolfs", "bears", "hunters"};

float percent(float left, float limit) { return limit > 0 ? 100.0f * std::max(0.0f, left) / limit : -1; }

}  // namespace

void resetEngine(const RunOptions& options) {
  engine::Director::get().shutdown();
  engine::MainThreadQueue::get().clear();
  engine::MainThreadQueue::get().setMainThread(std::this_thread::get_id());
  engine::ReleasePool::get().drain();
  engine::Director::get().setBackend(engine::makeNullBackend(options.window));
  engine::FileSystem::get().setSearchRoots({options.assetsDir});
  engine::Audio::shutdown();
}

float thinkInterval(const RunOptions& options) { return options.person ? kPersonThought : kFastThought; }

float LevelOutcome::totalMargin() const { return percent(totalLeft, totalLimit); }
float LevelOutcome::itemMargin() const { return percent(itemLowest, itemLimit); }

float LevelOutcome::tightestMargin() const {
  const float a = totalMargin(), b = itemMargin();
  if (a < 0) return b;
  if (b < 0) return a;
  return std::min(a, b);
}

std::string LevelOutcome::outsideBand() const {
  if (!won) return "lost";
  if (std::find(items.begin(), items.end(), "time") != items.end()) return "needed more time";
  if (survival) return idleLostAt < 0 && idleLostAt != kIdleNotChecked ? "survived standing still" : "";
  const float m = tightestMargin();
  if (m < 0) return "";
  if (level <= kLastTeachingLevel) return m > kTeachingMaxMargin ? "clocks too loose" : "";
  if (m < kMinMargin) return "clocks too tight";
  if (m > kMaxMargin) return "clocks too loose";
  return "";
}

std::string LevelOutcome::line() const {
  char head[96];
  std::snprintf(head, sizeof head, "level %02d  %-4s  %6.1f s", level, won ? "won" : "lost", seconds);
  std::string text = head;
  if (!won) text += "  (" + end + ")";
  if (tries > 1) {
    text += wonOnTry > 0 ? "  (won on try " + std::to_string(wonOnTry) + ")"
                         : "  (not won in " + std::to_string(tries) + " tries)";
  }
  char part[128];
  if (survival) {
    std::snprintf(part, sizeof part, "  survival: nearest threat %.1f cells", nearest);
    text += part;
    if (idleLostAt >= 0) {
      std::snprintf(part, sizeof part, ", standing still lost at %.1f s", idleLostAt);
      text += part;
    } else if (idleLostAt != kIdleNotChecked) {
      text += ", standing still survived";
    }
  } else {
    text += "  margin";
    if (totalLimit > 0) {
      std::snprintf(part, sizeof part, " total %.0f%%", totalMargin());
      text += part;
    }
    if (itemLimit > 0) {
      std::snprintf(part, sizeof part, " item %.0f%%", itemMargin());
      text += part;
    }
  }
  if (!items.empty()) {
    text += "  items";
    for (const std::string& i : items) text += " " + i;
  }
  if (std::find(items.begin(), items.end(), "time") != items.end()) text += "  [needed more time]";
  const std::string band = outsideBand();
  if (won && !band.empty() && band != "needed more time") text += "  [" + band + "]";
  if (numbers) {
    std::snprintf(part, sizeof part, "  | used %.2f item-gap %.2f", seconds, itemLimit - itemLowest);
    text += part;
  }
  return text;
}

long coinsBefore(int level) {
  long coins = 0;
  for (int l = 1; l < level; ++l) {
    std::unique_ptr<quorvane::XmlNode> root(
        quorvane::XmlParser::parseFile(quorvane::Utility::formatString("level/%02d.xml", l)));
    if (!root) continue;
    for (int t = 1; t < GameControl::kTypes; ++t) {
      coins += root->getAttrInt(kTargetAttrs[t], 0) * GameControl::rewardOf(t, false);
    }
    // The first-completion bonus, five coins a second left, with half the clock left.
    coins += static_cast<long>(root->getAttrLong("totalTime", 0) * 0.5 * 5);
  }
  return coins;
}

namespace {

// A save as a player has it on reaching the level.
void prepareSave(int level, const std::string& dataDir) {
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  const std::string store = dataDir + "/kestrune.store";
  std::filesystem::remove(store, ec);
  engine::KeyValueStore::get().clear();
  engine::KeyValueStore::get().open(store);
  AppCore::Setting.load();
  const long coins = coinsBefore(level);
  for (int l = 1; l < level; ++l) AppCore::Setting.setLevelModel(l, 1);
  AppCore::Setting.setCoins(static_cast<int>(AppCore::Setting.coins() + coins));
}

}  // namespace

namespace {


// The visible menu item with the tag under root, or null.
engine::Node* findItem(engine::Node* root, int tag) {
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
  std::mt19937 aim(static_cast<unsigned>(options.seed * 104729 + layer->level()));
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  engine::Director& director = engine::Director::get();
  const engine::Size window = director.windowSize();
  auto frame = [&] {
    director.stepFrame(kFrame);
    *clock += kFrame;
  };
  for (int steps = 0; steps < 20 && layer->tutorialLayer(); ++steps) {
    for (int i = 0; i < 30; ++i) frame();  // reading it
    TutorialLayer* shown = layer->tutorialLayer();
    if (!shown) break;
    engine::Vec2 at{window.width * 0.5f, window.height * 0.5f};
    if (engine::Sprite* hand = shown->hand()) {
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
        if (r.contains(at)) at.y = std::max(at.y, r.maxY() + 1);
      }
    }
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
  out.built = layer && layer->controller();
  if (!out.built) {
    out.end = "not built";
    return out;
  }
  const float start = *clock;
  LimitView* total = layer->totalTimeView();
  LimitView* item = layer->itemTimeView();
  out.totalLimit = total ? total->limit() : 0;
  out.itemLimit = item ? item->limit() : 0;
  out.itemLowest = out.itemLimit;
  out.coinsAtStart = AppCore::Setting.coins();
  bool anyTarget = false;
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
  player.person(options.person, options.seed * 7919 + out.level);
  const int framesPerThought = std::max(1, static_cast<int>(std::lround(thinkInterval(options) / kFrame)));
  const float giveUp = *clock + std::max(out.totalLimit, out.itemLimit) + kGrace;
  int strayFrames = 0;
  for (int frame = 0; *clock < giveUp; ++frame) {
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
    break;
  }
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
  prepareSave(level, options.dataDir);
  AppCore::Sound.setEffectStatus(AppCore::Setting.soundEffect());
  AppCore::Sound.setBgVolume(AppCore::Setting.soundBg());
  AppCore::Language.load("en");
  // A returning player: the tutorial's hints are known.
  AppCore::Tutorials.release();
  GameControl::SpriteMng.clear();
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
  director.stepFrame(kFrame);
  float clock = 0;
  out = playShownLevel(scene, options, &clock);
  out.level = level;
  resetEngine(options);
  return out;
}
