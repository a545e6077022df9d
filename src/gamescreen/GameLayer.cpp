#include "gamescreen/GameLayer.h"

#include <cmath>
#include <string>

#include "core/AppCore.h"
#include "core/ScreenSolution.h"
#include "core/Utility.h"
#include "engine/action/Action.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/GameControl.h"
#include "game/GameProfile.h"
#include "game/GameSprite.h"
#include "game/HudLayout.h"
#include "game/LimitView.h"
#include "game/TargetView.h"
#include "gamescreen/TutorialLayer.h"
#include "gamescreen/TutorialManager.h"
#include "gamescreen/TutorialModel.h"
#include "ui/Button.h"
#include "ui/LabelBmEx.h"
#include "ui/SceneEx.h"

using quorvane::AppCore;
using quorvane::MatrixElement;
using quorvane::PointF;
using quorvane::ScreenSolution;
using quorvane::Utility;

namespace {

constexpr int kHudZ = 1;
constexpr int kTutorialZ = 1;
// getPointByDesign flags of the top bar: against the left (or right) and bottom.
constexpr int kLeftBottom = ScreenSolution::kAlignLeft | ScreenSolution::kAlignBottom;
constexpr int kRightBottom = ScreenSolution::kAlignRight | ScreenSolution::kAlignBottom;
constexpr int kRightTop = ScreenSolution::kAlignRight | ScreenSolution::kAlignTop;
constexpr int kLeftTop = ScreenSolution::kAlignLeft | ScreenSolution::kAlignTop;
constexpr float kHudY = 460;
constexpr float kFirstTargetX = 30;
constexpr float kTargetStep = 70;

struct ButtonPlace {
  int tag;
  const char* icon;
  float x;
  float y;
  int flags;
  const char* price;  // null for the pause button
};

// Made in this order.
constexpr ButtonPlace kButtons[] = {
    {GameLayer::kPauseTag, "icon_pause.psd", 45, 45, kLeftTop, nullptr},
    {GameLayer::kTimeExpandTag, "icon_expand_time.psd", 755, 45, kRightTop, "price_timeexpand.psd"},
    {GameLayer::kHiddenTag, "icon_hidden.psd", 665, 45, kRightTop, "price_hide.psd"},
    {GameLayer::kFastTag, "icon_fast.psd", 575, 45, kRightTop, "price_fast.psd"},
};

struct TargetKind {
  int type;
  const char* icon;
};

constexpr TargetKind kTargets[] = {
    {GameSprite::kDuck, "iconDuck.psd"},   {GameSprite::kRabbit, "iconRabbit.psd"},
    {GameSprite::kWolf, "iconWolf.psd"},   {GameSprite::kBear, "iconBear.psd"},
    {GameSprite::kHunter, "iconHunter.psd"},
};

bool tutorialStepIs(TutorialModel* step, const char* name) { return step && step->name() == name; }

}  // namespace

GameLayer* GameLayer::create(engine::Size size) { return engine::makeNode<GameLayer>(size); }

// --- building -------------------------------------------------------------------

bool GameLayer::init(engine::Size size) {
  // The level pages' pictures are not needed while a level is played.
  for (const char* page : {"level0.png", "level1.png", "level2.png", "level3.png"}) {
    engine::SpriteFrameCache::get().remove(ScreenSolution::getImgStd(page));
  }
  if (!LayerEx::init(size)) return false;
  engine::SpriteFrameCache::get().addSheet(ScreenSolution::getImgStd("ctrl_sprite.plist"));
  addButtons();
  setKeysEnabled(true);
  setTouchEnabled(true, true);
  return true;
}

void GameLayer::addButtons() {
  const float fit = ScreenSolution::getScaleFitByStd();
  for (const ButtonPlace& item : kButtons) {
    Button* button = addMenuItemFrame(item.tag, "btn_bg_circle.psd", item.icon);
    if (!button) continue;
    button->setScale(fit);
    button->setAnchor({0.5f, 0.5f});
    button->setPosition(ScreenSolution::getPointByDesign(item.x, item.y, item.flags));
    if (item.price) {
      if (engine::Sprite* price = engine::Sprite::createWithFrameName(item.price)) {
        price->setAnchor({0.5f, 0.5f});
        price->setPosition(button->contentSize().width * 0.5f, 0);
        button->add(price);
      }
    }
    switch (item.tag) {
      case kPauseTag: pause_ = button; break;
      case kTimeExpandTag: timeExpand_ = button; break;
      case kHiddenTag: hidden_ = button; break;
      default: fast_ = button; break;
    }
  }
}

bool GameLayer::loadGame(int level) {
  releaseHud();
  if (controller_) {
    // The old controller may be inside its own tick: it goes at frame end.
    controller_->setGameStatus(GameControl::kStopped);
    engine::RefPtr<GameControl> old(controller_);
    if (SceneEx* scene = SceneEx::currentScene()) scene->asynRelease(controller_);
    remove(controller_, true);
    controller_ = nullptr;
  }
  level_ = level;
  levelOver_ = false;
  levelWon_ = false;
  GameControl* control = GameControl::create(this);
  if (!control) return false;
  control->setIgnoresAnchor(false);
  control->setAnchor({0, 0});
  control->setPosition(0, 0);
  add(control);
  controller_ = control;
  const bool loaded = control->loadGame(level, contentSize());
  storedCoinsSeen_ = AppCore::Setting.coins();

  buildHud(level);
  AppCore::Sound.stopBg();
  AppCore::Sound.stopEffect();
  AppCore::Sound.playBg("sound/bg_game.mp3");

  showTutorialLayer(nullptr);
  const std::string levelText = Utility::formatShortString("%d", level);
  if (TutorialModel* tutorial = AppCore::Tutorials.getItem("game", "open", levelText.c_str())) {
    AppCore::Tutorials.current(tutorial);
    if (TutorialModel* first = AppCore::Tutorials.currentStep()) showTutorialLayer(first);
  }
  return loaded;
}

void GameLayer::releaseHud() {
  // The tutorial of the old attempt goes first, so that the new controller's
  // first view move cannot advance it.
  releaseChild(tutorialLayer_);
  releaseChild(topBar_);
  releaseChild(levelLabel_);
  releaseChild(coinIcon_);
  releaseChild(coinsLabel_);
  releaseChild(totalTime_);
  releaseChild(itemTime_);
  releaseChild(duck_);
  releaseChild(rabbit_);
  releaseChild(wolf_);
  releaseChild(bear_);
  releaseChild(hunter_);
}

void GameLayer::buildHud(int level) {
  const float fit = ScreenSolution::getScaleFitByStd();
  topBar_ = engine::ColorLayer::create({0, 0, 0, 150}, ScreenSolution::getWidthByDesign(800),
                                       ScreenSolution::getHeightByDesign(40));
  if (topBar_) {
    topBar_->setIgnoresAnchor(false);
    topBar_->setAnchor({0.5f, 0.5f});
    topBar_->setPosition(ScreenSolution::getPointByDesign(400, kHudY));
    add(topBar_);
  }

  const std::string title =
      AppCore::Language.getItem("game_level") + Utility::formatShortString(" %d", level);
  levelLabel_ = LabelBmEx::createText(title.c_str());
  if (levelLabel_) {
    levelLabel_->setScale(fit);
    levelLabel_->setPosition(ScreenSolution::getPointByDesign(370, 462, kLeftBottom));
    add(levelLabel_, kHudZ);
  }
  coinIcon_ = engine::Sprite::createWithFrameName("icon_coin.psd");
  if (coinIcon_) {
    coinIcon_->setScale(fit * 0.4f);
    coinIcon_->setPosition(ScreenSolution::getPointByDesign(480, kHudY, kLeftBottom));
    add(coinIcon_, kHudZ);
  }
  coinsLabel_ = LabelBmEx::createText("0");
  if (coinsLabel_) {
    coinsLabel_->setScale(fit);
    coinsLabel_->setAnchor({0, 0.5f});
    coinsLabel_->setPosition(ScreenSolution::getPointByDesign(505, 462, kLeftBottom));
    add(coinsLabel_, kHudZ);
  }
  if (!controller_ || !controller_->profile()) return;
  addTargetViews();
  addClockViews();
  if (topBar_) {
    layoutHud({levelLabel_, coinIcon_, coinsLabel_, {duck_, rabbit_, wolf_, bear_, hunter_}, {totalTime_, itemTime_}},
              topBar_->boundingBox());
  }
}

void GameLayer::addTargetViews() {
  GameProfile* profile = controller_->profile();
  const float fit = ScreenSolution::getScaleFitByStd();
  float x = kFirstTargetX;
  for (const TargetKind& item : kTargets) {
    const int target = profile->targetOf(item.type);
    if (target <= 0) continue;
    TargetView* view = TargetView::create(item.icon, target);
    if (!view) continue;
    view->setScale(fit);
    view->setPosition(ScreenSolution::getPointByDesign(x, kHudY, kLeftBottom));
    add(view, kHudZ);
    x += kTargetStep;
    switch (item.type) {
      case GameSprite::kDuck: duck_ = view; break;
      case GameSprite::kRabbit: rabbit_ = view; break;
      case GameSprite::kWolf: wolf_ = view; break;
      case GameSprite::kBear: bear_ = view; break;
      default: hunter_ = view; break;
    }
  }
}

void GameLayer::addClockViews() {
  GameProfile* profile = controller_->profile();
  const float fit = ScreenSolution::getScaleFitByStd();
  if (profile->limitTotalTime() > 0) {
    totalTime_ = LimitView::create("iconTotalTime.psd", static_cast<float>(profile->limitTotalTime()));
    if (totalTime_) {
      totalTime_->setScale(fit);
      totalTime_->setPosition(ScreenSolution::getPointByDesign(720, kHudY, kRightBottom));
      add(totalTime_, kHudZ);
    }
  }
  if (profile->limitItemTime() > 0) {
    itemTime_ = LimitView::create("iconItemTime.psd", static_cast<float>(profile->limitItemTime()));
    if (itemTime_) {
      itemTime_->setScale(fit);
      itemTime_->setPosition(ScreenSolution::getPointByDesign(totalTime_ ? 640 : 720, kHudY, kRightBottom));
      add(itemTime_, kHudZ);
    }
  }
}

TargetView* GameLayer::targetView(int type) const {
  switch (type) {
    case GameSprite::kDuck: return duck_;
    case GameSprite::kRabbit: return rabbit_;
    case GameSprite::kWolf: return wolf_;
    case GameSprite::kBear: return bear_;
    case GameSprite::kHunter: return hunter_;
    default: return nullptr;
  }
}

// --- HUD ---------------------------------------------------------------------------

void GameLayer::refreshInfo() {
  if (!controller_) return;
  takeGrantedCoins();
  if (coinsLabel_) coinsLabel_->setString(Utility::toString(static_cast<int>(controller_->coins())));
  const int* counters = controller_->countSprite();
  for (const TargetKind& item : kTargets) {
    if (TargetView* view = targetView(item.type)) view->value(counters[item.type]);
  }
  if (totalTime_) totalTime_->value(controller_->downTotalTime());
  if (itemTime_) itemTime_->value(controller_->downItemTime());
  refreshTimeWarning();
}

void GameLayer::refreshTimeWarning() {
  if (!topBar_ || !controller_) return;
  GameProfile* profile = controller_->profile();
  const bool itemClock = profile && profile->limitItemTime() > 0;
  const bool warn = controller_->downTotalTime() <= kTimeWarning ||
                    (itemClock && controller_->downItemTime() <= kTimeWarning);
  if (warn) {
    if (topBar_->actionCount() == 0) {
      topBar_->run(engine::act::forever(engine::act::sequence(
          {engine::act::tintTo(kTintSeconds, {255, 0, 0}), engine::act::tintTo(kTintSeconds, {0, 0, 0})})));
    }
  } else if (topBar_->actionCount() > 0) {
    topBar_->stopAllActions();
    topBar_->setColor({0, 0, 0});
  }
}

long GameLayer::takeGrantedCoins() {
  const int stored = AppCore::Setting.coins();
  const long granted = stored > storedCoinsSeen_ ? stored - storedCoinsSeen_ : 0;
  storedCoinsSeen_ = stored;
  if (granted > 0 && controller_) controller_->coins(controller_->coins() + granted);
  return granted;
}

// --- taps ----------------------------------------------------------------------------

bool GameLayer::onTouchBegan(const engine::Touch&) { return true; }

void GameLayer::onTouchMoved(const engine::Touch&) {}

void GameLayer::onTouchCancelled(const engine::Touch&) {}

void GameLayer::onTouchEnded(const engine::Touch& touch) {
  const float dx = touch.location.x - touch.start.x;
  const float dy = touch.location.y - touch.start.y;
  if (std::hypot(dx, dy) >= 2 * ScreenSolution::sysDTouch) return;  // a drag, not a tap
  if (!controller_) return;
  const engine::Vec2 origin = controller_->position();
  const PointF p(touch.location.x - origin.x, touch.location.y - origin.y);

  TutorialModel* step = AppCore::Tutorials.currentStep();
  if (step && tutorialLayer_) {
    if (tutorialStepIs(step, "msg")) {
      advanceTutorial();
      return;
    }
    // An item step names a button, not a cell: no tap on the map matches it.
    if (tutorialStepIs(step, "shop_item")) return;
    const MatrixElement target = controller_->convertUI2GL(step->attr().c_str());
    if (!(controller_->getMatrix(&p) == target)) return;
  }
  controller_->touched(&p);
}

void GameLayer::gameControlUpdatePosition() {
  TutorialModel* step = AppCore::Tutorials.currentStep();
  if (!controller_ || !tutorialLayer_ || !tutorialStepIs(step, "game_mx")) return;
  const MatrixElement target = controller_->convertUI2GL(step->attr().c_str());
  const PointF centre = controller_->getCenterCell(&target);
  const engine::Vec2 origin = controller_->position();
  const float scale = controller_->scaleX();
  tutorialLayer_->updateHandPosition(PointF(origin.x + scale * centre.x, origin.y + scale * centre.y));
  if (controller_->getFoxInMatrix() == target) advanceTutorial();
}

// --- tutorial ------------------------------------------------------------------------

void GameLayer::advanceTutorial() { showTutorialLayer(AppCore::Tutorials.nextStep()); }

void GameLayer::setButtonsEnabled(bool on) {
  for (Button* button : {pause_, fast_, hidden_, timeExpand_}) {
    if (button) button->setEnabled(on);
  }
}

void GameLayer::showTutorialLayer(TutorialModel* step) {
  releaseChild(tutorialLayer_);
  if (!step) {
    setButtonsEnabled(true);
    return;
  }
  setButtonsEnabled(false);
  PointF p(0, 0);
  const std::string name = step->name();
  const std::string attr = step->attr();
  if (name == "game_mx" && controller_) {
    const MatrixElement cell = controller_->convertUI2GL(attr.c_str());
    const PointF centre = controller_->getCenterCell(&cell);
    const engine::Vec2 origin = controller_->position();
    const float scale = controller_->scaleX();
    p = PointF(origin.x + scale * centre.x, origin.y + scale * centre.y);
  } else if (name == "shop_item") {
    Button* item = attr == "fast" ? fast_ : attr == "hide" ? hidden_ : attr == "expandtime" ? timeExpand_ : nullptr;
    if (item) {
      item->setEnabled(true);
      p = item->position();
    }
  }
  tutorialLayer_ = TutorialLayer::create();
  if (!tutorialLayer_) return;
  tutorialLayer_->setContentSize(contentSize());
  tutorialLayer_->setIgnoresAnchor(false);
  tutorialLayer_->setAnchor({0, 0});
  tutorialLayer_->setPosition(0, 0);
  add(tutorialLayer_, kTutorialZ);
  tutorialLayer_->setInfo(step->text(), p);
}

// --- buttons ----------------------------------------------------------------------------

void GameLayer::menuCallback(engine::Node* sender) {
  if (!sender) return;
  switch (sender->tag()) {
    case kPauseTag:
      onKeyBackClicked();
      break;
    case kFastTag:
    case kHiddenTag:
    case kTimeExpandTag:
      buyItem(sender->tag());
      break;
    default:
      break;
  }
}

bool GameLayer::applyItem(int tag) {
  if (!controller_) return false;
  switch (tag) {
    case kFastTag: return controller_->setFast();
    case kHiddenTag: return controller_->setFoxHidden();
    case kTimeExpandTag: return controller_->setTimeExpand();
    default: return false;
  }
}

void GameLayer::buyItem(int tag) {
  if (!controller_) return;
  if (tutorialLayer_) {
    // The tutorial hands the item out for free.
    applyItem(tag);
    advanceTutorial();
    return;
  }
  const long price = tag == kFastTag ? kFastPrice : tag == kHiddenTag ? kHiddenPrice : kTimeExpandPrice;
  if (controller_->coins() < price) {
    showGetCoinsDialog();
    return;
  }
  if (!applyItem(tag)) return;  // nothing to apply it to: it costs nothing
  controller_->coins(controller_->coins() - price);
  playGame();
}

// --- states ------------------------------------------------------------------------------

void GameLayer::onKeyBackClicked() {
  LayerEx::onKeyBackClicked();
  showPauseGameDialog();
}

void GameLayer::stPause() {
  LayerEx::stPause();
  SceneEx* scene = SceneEx::currentScene();
  if (!scene || !scene->getCurrentDialog()) onKeyBackClicked();
}

void GameLayer::stResume() { LayerEx::stResume(); }

void GameLayer::pauseGame() {
  pause();
  if (controller_) controller_->setGameStatus(GameControl::kPaused);
  AppCore::Sound.pause();
}

void GameLayer::playGame() {
  resume();
  if (controller_) controller_->setGameStatus(GameControl::kPlaying);
  AppCore::Sound.resume();
}

void GameLayer::stopGame() {
  unscheduleAll();
  stopAllActions();
  if (controller_) controller_->setGameStatus(GameControl::kStopped);
  AppCore::Sound.stopBg();
  AppCore::Sound.stopEffect();
}

void GameLayer::resetGame() { loadGame(level_); }

void GameLayer::nextLevel() {
  if (level_ >= kLastLevel) {
    showGameEndDialog();
    return;
  }
  playGame();
  loadGame(level_ + 1);
}

bool GameLayer::takeLevelEnd(bool won) {
  if (levelOver_) return false;
  levelOver_ = true;
  levelWon_ = won;
  return true;
}
