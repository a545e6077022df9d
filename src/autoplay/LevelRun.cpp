/*
 * Drives one level from a blank engine to a finished LevelOutcome, and turns that outcome into a
 * report line and a verdict on how tight its clocks were. playLevel resets the global engine
 * state, prepares the save, builds the scene, then alternates AutoPlayer decisions with fixed
 * frame steps until a result dialog or a time cap ends the loop. Engine, settings and sound are
 * process-wide singletons, so runs must follow one another on one thread. The LevelOutcome methods
 * work only on the fields that playLevel and its caller have filled in.
 */
#include "autoplay/LevelRun.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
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
#include "gamescreen/TutorialManager.h"
#include "ui/DialogBase.h"
#include "xml/XmlNode.h"
#include "xml/XmlParser.h"

using quorvane::AppCore;
using quorvane::ScreenSolution;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFramesPerThought = 6;  // a decision every 0.1 s
constexpr float kGrace = 200.0f;      // seconds past the clocks before giving up
constexpr engine::Size kWindow{800, 480};
// Where a level's clocks should leave the player: teaching levels may be
// generous, later ones must matter.
constexpr int kLastTeachingLevel = 5;
constexpr float kTeachingMaxMargin = 85;
constexpr float kMinMargin = 10;
constexpr float kMaxMargin = 70;

// Indexed by target type, in step with GameControl::rewardOf. Loops start at 1, so slot 0 is never
// read, and each type below GameControl::kTypes needs an entry here.
const char* const kTargetAttrs[] = {"", "ducks", "rabbits", "wolfs", "bears", "hunters"};

// Runs at the start of playLevel and again on each of its exits, so no scene or queued work
// carries over into the next level. The calling thread becomes the main thread.
void resetEngine(const std::string& assets) {
  engine::Director::get().shutdown();
  engine::MainThreadQueue::get().clear();
  engine::MainThreadQueue::get().setMainThread(std::this_thread::get_id());
  engine::ReleasePool::get().drain();
  engine::Director::get().setBackend(engine::makeNullBackend(kWindow));
  engine::FileSystem::get().setSearchRoots({assets});
  engine::Audio::shutdown();
}

// A limit of 0 means the clock does not exist and gives -1, which is distinct from an exhausted
// clock at 0. For example 30 left of 120 gives 25, and an overrun of -2 is clamped to 0.
float percent(float left, float limit) { return limit > 0 ? 100.0f * std::max(0.0f, left) / limit : -1; }

}  // namespace

float LevelOutcome::totalMargin() const { return percent(totalLeft, totalLimit); }
float LevelOutcome::itemMargin() const { return percent(itemLowest, itemLimit); }

// A missing clock's -1 must not reach std::min, where it would beat the real margin. With neither
// clock, b is returned and is itself -1.
float LevelOutcome::tightestMargin() const {
  const float a = totalMargin(), b = itemMargin();
  if (a < 0) return b;
  if (b < 0) return a;
  return std::min(a, b);
}

std::string LevelOutcome::outsideBand() const {
  if (!won) return "lost";
  // Comes before the survival and margin checks, so a win that needed this item is never in band,
  // however much time was left.
  if (std::find(items.begin(), items.end(), "time") != items.end()) return "needed more time";
  // idleLostAt must be filled in from a separate idle run first; its default of -1 reads as having
  // survived.
  if (survival) return idleLostAt < 0 ? "survived standing still" : "";
  const float m = tightestMargin();
  if (m < 0) return "";
  // Teaching levels have no lower bound: a 5% margin passes on level 5 but is too tight on level
  // 6, while 80% passes on level 5 and is too loose on level 6.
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
  char part[128];
  if (survival) {
    std::snprintf(part, sizeof part, "  survival: nearest threat %.1f cells", nearest);
    text += part;
    if (idleLostAt >= 0) {
      std::snprintf(part, sizeof part, ", standing still lost at %.1f s", idleLostAt);
    } else {
      std::snprintf(part, sizeof part, ", standing still survived");
    }
    text += part;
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
  // The time item already has its own note above, so that verdict is skipped here to avoid
  // printing it twice.
  if (won && !band.empty() && band != "needed more time") text += "  [" + band + "]";
  if (numbers) {
    // The gap is how far the item clock ever ran down: a limit of 20 with a lowest reading of 12.5
    // prints 7.50.
    std::snprintf(part, sizeof part, "  | used %.2f item-gap %.2f", seconds, itemLimit - itemLowest);
    text += part;
  }
  return text;
}

long coinsBefore(int level) {
  // Level 1 has no predecessors and yields 0. The bonus is truncated for each level: a totalTime
  // of 61 adds 152, not 152.5.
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
  // The same folder serves every level of a session, so the previous store is deleted and the
  // in-memory entries cleared before opening. Otherwise progress from the last run would leak into
  // this one.
  std::filesystem::remove(store, ec);
  engine::KeyValueStore::get().clear();
  engine::KeyValueStore::get().open(store);
  AppCore::Setting.load();
  const long coins = coinsBefore(level);
  for (int l = 1; l < level; ++l) AppCore::Setting.setLevelModel(l, 1);
  AppCore::Setting.setCoins(static_cast<int>(AppCore::Setting.coins() + coins));
}

}  // namespace

LevelOutcome playLevel(int level, const RunOptions& options) {
  LevelOutcome out;
  out.level = level;
  resetEngine(options.assetsDir);
  ScreenSolution::reset();
  ScreenSolution::init();
  prepareSave(level, options.dataDir);
  out.coinsAtStart = AppCore::Setting.coins();
  AppCore::Sound.setEffectStatus(AppCore::Setting.soundEffect());
  AppCore::Sound.setBgVolume(AppCore::Setting.soundBg());
  AppCore::Language.load("en");
  // A returning player: the tutorial's hints are known.
  AppCore::Tutorials.release();
  GameControl::SpriteMng.clear();
  // Each level gets its own seed, so its result does not depend on which levels ran before it:
  // seed 1 on level 5 gives 1005.
  quorvane::Utility::seedRandom(options.seed * 1000 + level);
  engine::SpriteFrameCache::get().addSheet(ScreenSolution::getImgStd("sprite.plist"));

  GameScene* scene = GameScene::create();
  if (!scene || !scene->load(level)) {
    out.end = "not built";
    resetEngine(options.assetsDir);
    return out;
  }
  engine::Director& director = engine::Director::get();
  director.runScene(scene);
  // This first frame runs before the layer is looked up and is not counted in the reported
  // seconds.
  director.stepFrame(kFrame);
  GameLayer* layer = scene->gameLayer();
  out.built = layer && layer->controller();
  if (!out.built) {
    out.end = "not built";
    resetEngine(options.assetsDir);
    return out;
  }
  LimitView* total = layer->totalTimeView();
  LimitView* item = layer->itemTimeView();
  out.totalLimit = total ? total->limit() : 0;
  out.itemLimit = item ? item->limit() : 0;
  // Starts at the full limit so the running minimum below works from the first frame.
  out.itemLowest = out.itemLimit;
  bool anyTarget = false;
  for (int t = 1; t < GameControl::kTypes; ++t) anyTarget = anyTarget || layer->targetView(t);
  // A level with no target view for any type has nothing to catch, so it is judged as survival.
  out.survival = !anyTarget;

  AutoPlayer player(layer);
  player.trace(options.trace);
  float now = 0;
  // With clocks of 90 and 20 seconds the cap is 290; without clocks it is 200.
  const float giveUp = std::max(out.totalLimit, out.itemLimit) + kGrace;
  for (int frame = 0; now < giveUp; ++frame) {
    // The player decides before the frame is stepped, starting at frame 0. An idle run skips this,
    // so the fox gets no orders.
    if (!options.idle && frame % kFramesPerThought == 0) player.think(now);
    director.stepFrame(kFrame);
    now += kFrame;
    // Sampled every frame because the closest call can come mid-level, which the final reading
    // would not show.
    if (item) out.itemLowest = std::min(out.itemLowest, item->value());
    const DialogBase* dialog = scene->getCurrentDialog();
    if (!dialog) continue;
    if (options.trace) player.think(now);
    if (dialog->tag() == GameLayer::kLevelCompleteDialog) {
      out.won = true;
      out.end = "won";
    } else if (dialog->tag() == GameLayer::kLevelUncompleteDialog) {
      // A controller without a fox means the fox was lost; any other incomplete ending is put down
      // to the clock.
      out.end = layer->controller() && !layer->controller()->fox() ? "fox" : "time";
    } else if (dialog->tag() == GameLayer::kGameInvalidDialog) {
      out.end = "invalid";
    } else {
      // Other dialogs do not end the level, so stepping goes on.
      continue;
    }
    break;
  }
  // Only running into the cap leaves the reason empty.
  if (out.end.empty()) out.end = "stuck";
  out.seconds = now;
  // The views and the player depend on the live scene, so their values are copied out before the
  // reset below.
  out.totalLeft = total ? total->value() : 0;
  out.nearest = player.nearestThreat();
  out.items = player.itemsBought();
  resetEngine(options.assetsDir);
  return out;
}
