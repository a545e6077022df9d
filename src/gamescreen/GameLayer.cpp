/*
 * Runs one level on screen. loadGame swaps in a new play controller, builds the top bar from the
 * level's profile and starts a tutorial if the level has one. From then on the controller reports
 * back: refreshInfo updates the bar and arrows, gameControlUpdatePosition follows map moves. Taps
 * go the other way, shifted to the map's origin and filtered by the current tutorial step.
 * Controller, views and buttons can each be null, so the methods test before use, and the old HUD
 * must be released before a new one is built.
 */
#include "gamescreen/GameLayer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/AppCore.h"
#include "core/ScreenSolution.h"
#include "core/Utility.h"
#include "engine/action/Action.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/DrawNode.h"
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
#include "ui/Layout.h"
#include "ui/SceneEx.h"

using quorvane::AppCore;
using quorvane::MatrixElement;
using quorvane::PointF;
using quorvane::ScreenSolution;
using quorvane::Utility;

namespace {

constexpr int kHudZ = 1;
constexpr int kTutorialZ = 1;
// getPointByDesign flags of the buttons.
constexpr int kRightTop = ScreenSolution::kAlignRight | ScreenSolution::kAlignTop;
constexpr int kLeftTop = ScreenSolution::kAlignLeft | ScreenSolution::kAlignTop;
constexpr float kHudHeight = 40;  // design points
constexpr float kArrowSize = 46;  // design points across an edge arrow's badge
// Degrees in one radian, 180 / pi.
constexpr float kDegrees = 57.29578f;

// x and y give the button's centre in design points. On the 800-wide design, 755 lies 45 from the
// right edge, as far as the pause button lies from the left.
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

// type is the kind's row in the kind table and also its index in targetViews_ and edgeArrows_.
struct TargetKind {
  int type;
  const char* icon;
};

// Calls f with each kind that has a quota icon, in the kind table's order.
template <class F>
void forEachTargetKind(F f) {
  const KindTable& table = GameRules::kinds();
  for (int t = 0; t < table.count(); ++t) {
    if (!table.row(t).hudIcon.empty()) f(TargetKind{t, table.row(t).hudIcon.c_str()});
  }
}

// A null step matches no name, so callers need no test of their own.
bool tutorialStepIs(TutorialModel* step, const char* name) { return step && step->name() == name; }

// Takes two opposite corners through the node's transform and sorts them, so a mirrored node still
// gives a positive size: corners at x 300 and 260 become x 260, width 40.
engine::Rect worldBox(const engine::Node* n) {
  const engine::Size s = n->contentSize();
  const engine::Vec2 a = n->toWorld({0, 0});
  const engine::Vec2 b = n->toWorld({s.width, s.height});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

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

// A button that cannot be made leaves its member as it was and the others are still added.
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
        // Centred on the button's lower edge, in the button's own unscaled coordinates.
        price->setPosition(button->contentSize().width * 0.5f, 0);
        button->add(price);
      }
    }
    switch (item.tag) {
      case kPauseTag: pause_ = button; break;
      case kTimeExpandTag: timeExpand_ = button; break;
      case kHiddenTag: hidden_ = button; break;
      // Takes every tag not named above, so a new row in kButtons needs its own case or it would
      // replace fast_.
      default: fast_ = button; break;
    }
  }
}

// Also serves a restart, so it first clears whatever the previous attempt left. False means that
// no controller could be made or that the level was refused; in the second case the screen and its
// bar still stand.
bool GameLayer::loadGame(int level) {
  releaseHud();
  if (controller_) {
    // The old controller may be inside its own tick: it goes at frame end.
    controller_->setGameStatus(GameControl::kStopped);
    // Holds the controller through the hand-over and the removal, until this block ends.
    engine::RefPtr<GameControl> old(controller_);
    if (SceneEx* scene = SceneEx::currentScene()) scene->asynRelease(controller_);
    remove(controller_, true);
    controller_ = nullptr;
  }
  level_ = level;
  // Opens the way for takeLevelEnd to accept one ending of the new attempt.
  levelOver_ = false;
  levelWon_ = false;
  GameControl* control = GameControl::create(this);
  if (!control) return false;
  // Anchored by its lower left corner, the controller's position is the map's origin, which the
  // tap and tutorial-hand sums rely on.
  control->setIgnoresAnchor(false);
  control->setAnchor({0, 0});
  control->setPosition(0, 0);
  add(control);
  // Set before the level loads, so that a listener call made meanwhile would meet the new
  // controller.
  controller_ = control;
  const bool loaded = control->loadGame(level, contentSize());
  // The baseline for takeGrantedCoins: what was stored before this attempt is not granted to it
  // again.
  storedCoinsSeen_ = AppCore::Setting.coins();

  buildHud(level);
  // Needs the bar from buildHud, whose lower edge sets the margin.
  applyViewMargins();
  AppCore::Sound.stopBg();
  AppCore::Sound.stopEffect();
  AppCore::Sound.playBg("sound/bg_game.mp3");

  // No step yet: this unlocks the buttons a previous tutorial may have locked.
  showTutorialLayer(nullptr);
  if (!loaded) {
    // A level the checker refused has no field: say so once this screen runs.
    schedule("invalid-level", [this](float) {
      // Taken off the schedule on its first run, so the dialog is asked for once.
      unschedule("invalid-level");
      showMsgGameInvalidDialog();
    });
    return false;
  }
  const std::string levelText = Utility::formatShortString("%d", level);
  // Tutorials are looked up by the level number as text; a level without one goes straight to
  // play.
  if (TutorialModel* tutorial = AppCore::Tutorials.getItem("game", "open", levelText.c_str())) {
    AppCore::Tutorials.current(tutorial);
    if (TutorialModel* first = AppCore::Tutorials.currentStep()) showTutorialLayer(first);
  }
  return loaded;
}

// Takes down what buildHud and showTutorialLayer put up. The round buttons stay, since init makes
// them once for all levels.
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
  for (TargetView*& view : targetViews_) releaseChild(view);
  for (engine::Node*& arrow : edgeArrows_) releaseChild(arrow);
  anyEdgeArrow_ = false;
  // Makes the next refreshInfo fill the new bar even if the values equal the old ones.
  hudShown_ = false;
}

// Parts are created first and positioned together by layoutHud, because their places depend on
// which of them exist.
void GameLayer::buildHud(int level) {
  const float fit = ScreenSolution::getScaleFitByStd();
  // The band along the top; layoutHud then lays its parts along it.
  topBar_ = engine::ColorLayer::create({0, 0, 0, 150}, ScreenSolution::getWidthByDesign(800),
                                       ScreenSolution::getHeightByDesign(kHudHeight));
  if (topBar_) {
    ui::place(topBar_, ui::Anchor::Top, contentSize());
    add(topBar_);
  }

  const std::string title =
      AppCore::Language.getItem("game_level") + Utility::formatShortString(" %d", level);
  levelLabel_ = LabelBmEx::createText(title.c_str());
  if (levelLabel_) {
    levelLabel_->setScale(fit);
    add(levelLabel_, kHudZ);
  }
  coinIcon_ = engine::Sprite::createWithFrameName("icon_coin.psd");
  if (coinIcon_) {
    coinIcon_->setScale(fit * 0.4f);
    add(coinIcon_, kHudZ);
  }
  coinsLabel_ = LabelBmEx::createText("0");
  // Must agree with the "0" just written, as showHud rewrites the label only when the amount
  // differs.
  shownCoins_ = 0;
  hudShown_ = false;
  if (coinsLabel_) {
    coinsLabel_->setScale(fit);
    add(coinsLabel_, kHudZ);
  }
  // Without a profile the bar shows title and coins alone, and the helpers below may use the
  // profile untested.
  const bool quotas = controller_ && controller_->profile();
  if (quotas) {
    addTargetViews();
    addClockViews();
  }
  if (topBar_) {
    // Hands over the whole array, one slot per kind, rather than a packed list of the views made.
    layoutHud({levelLabel_, coinIcon_, coinsLabel_, {targetViews_, targetViews_ + KindTable::kMaxKinds}, {totalTime_, itemTime_}},
              topBar_->boundingBox());
  }
  // After the bar is in place, since the first arrow refresh measures from its lower edge.
  if (quotas) addEdgeArrows();
}

void GameLayer::addTargetViews() {
  GameProfile* profile = controller_->profile();
  const float fit = ScreenSolution::getScaleFitByStd();
  forEachTargetKind([&](const TargetKind& item) {
    const int target = profile->targetOf(item.type);
    // A kind the level does not ask for gets neither a view nor, in addEdgeArrows, an arrow.
    if (target <= 0) return;
    TargetView* view = TargetView::create(item.icon, target);
    if (!view) return;
    view->setScale(fit);
    add(view, kHudZ);
    targetViews_[item.type] = view;
  });
}

void GameLayer::addClockViews() {
  GameProfile* profile = controller_->profile();
  const float fit = ScreenSolution::getScaleFitByStd();
  // A limit of zero or less means no such clock; its pointer is then left unset and refreshInfo
  // passes over it.
  if (profile->limitTotalTime() > 0) {
    totalTime_ = LimitView::create("iconTotalTime.psd", static_cast<float>(profile->limitTotalTime()));
    if (totalTime_) {
      totalTime_->setScale(fit);
      add(totalTime_, kHudZ);
    }
  }
  if (profile->limitItemTime() > 0) {
    itemTime_ = LimitView::create("iconItemTime.psd", static_cast<float>(profile->limitItemTime()));
    if (itemTime_) {
      itemTime_->setScale(fit);
      add(itemTime_, kHudZ);
    }
  }
}

void GameLayer::applyViewMargins() {
  if (!controller_ || !topBar_) return;
  const engine::Rect band = worldBox(topBar_);
  // The margin is the distance from the window's top to the band's lower edge: a window 480 high
  // with the band starting at 440 gives 40.
  controller_->setViewMargins(std::max(0.0f, contentSize().height - band.minY()), 0);
}

// In window coordinates, like the tap locations. A hidden button covers nothing and is left out.
std::vector<engine::Rect> GameLayer::coveredAreas() const {
  std::vector<engine::Rect> areas;
  if (topBar_) areas.push_back(worldBox(topBar_));
  for (const Button* button : {pause_, fast_, hidden_, timeExpand_}) {
    if (button && button->visible()) areas.push_back(worldBox(button));
  }
  return areas;
}

// --- arrows to what is out of view ----------------------------------------------------

namespace {

// A badge with the kind's icon and an orange tip that turns towards it.
engine::Node* makeEdgeArrow(const char* icon, float size) {
  engine::Node* arrow = engine::Node::create();
  if (!arrow) return nullptr;
  // The tip is drawn pointing right, which is rotation 0. For a size of 46 the radius is 23, so it
  // reaches 40.25 from the centre, well past the badge.
  const float r = size * 0.5f;
  if (engine::DrawNode* tip = engine::DrawNode::create()) {
    tip->drawPolygon({{r * 1.75f, 0}, {r * 0.55f, r * 0.72f}, {r * 0.55f, -r * 0.72f}}, {90, 45, 10, 235});
    // Smaller than the dark polygon under it, which remains visible as an outline.
    tip->drawPolygon({{r * 1.55f, 0}, {r * 0.7f, r * 0.5f}, {r * 0.7f, -r * 0.5f}}, {255, 168, 40, 255});
    // Lets pointArrow turn the tip alone, while the icon stays upright.
    tip->setTag(GameLayer::kArrowTipTag);
    arrow->add(tip);
  }
  for (const char* frame : {"btn_bg_circle.psd", icon}) {
    engine::Sprite* s = engine::Sprite::createWithFrameName(frame);
    // A picture without width would make the scale below divide by zero.
    if (!s || s->contentSize().width <= 0) continue;
    s->setAnchor({0.5f, 0.5f});
    // Comparing pointers is enough: on the second pass the loop variable is icon itself.
    const bool badge = frame != icon;
    // Scaled by width whatever the picture's size: for 46 the badge is 46 wide and the icon 28.52.
    s->setScale((badge ? size : size * 0.62f) / s->contentSize().width);
    arrow->add(s);
  }
  // Hidden until refreshEdgeArrows has found a place for it.
  arrow->setVisible(false);
  return arrow;
}

}  // namespace

void GameLayer::addEdgeArrows() {
  GameProfile* profile = controller_ ? controller_->profile() : nullptr;
  if (!profile) return;
  const float size = ScreenSolution::getScaleFitByStd() * kArrowSize;
  forEachTargetKind([&](const TargetKind& item) {
    if (profile->targetOf(item.type) <= 0) return;
    edgeArrows_[item.type] = makeEdgeArrow(item.icon, size);
    if (edgeArrows_[item.type]) add(edgeArrows_[item.type], kHudZ);
    // Remembers whether a single arrow was made, which spares levels without any the search on
    // each tick.
    anyEdgeArrow_ = anyEdgeArrow_ || edgeArrows_[item.type];
  });
  refreshEdgeArrows();
}

engine::Node* GameLayer::edgeArrow(int type) const {
  // Kind 0 and numbers outside the table answer null.
  return type > 0 && type < KindTable::kMaxKinds ? edgeArrows_[type] : nullptr;
}

// Where the arrows may sit: inside the window, under the HUD band, above the buttons.
engine::Rect GameLayer::arrowArea() const {
  // The result bounds the arrows' centres, so it keeps one arrow size clear of the window's sides
  // and of the band.
  const engine::Size window = contentSize();
  const float size = ScreenSolution::getScaleFitByStd() * kArrowSize;
  const float top = topBar_ ? worldBox(topBar_).minY() - size : window.height - size;
  float bottom = size;
  for (const Button* b : {pause_, fast_, hidden_, timeExpand_}) {
    // Visibility is not asked here, so the area does not shift when a button is hidden.
    if (b) bottom = std::max(bottom, worldBox(b).maxY() + size * 0.6f);
  }
  // In a very small window the width or height can come out zero or negative; refreshEdgeArrows
  // then hides the arrows.
  return {size, bottom, window.width - 2 * size, top - bottom};
}

// The window point of the nearest animal of the kind to `from`; false when
// none is left. `inView` tells whether any of them shows below the band.
bool GameLayer::nearestOfKind(int type, engine::Vec2 from, float viewTop, engine::Vec2* at, bool* inView) const {
  const engine::Size window = contentSize();
  // Below zero means none found yet. The result is written along with it, so the caller may use
  // the point only when the answer is true.
  float best = -1;
  *inView = false;
  for (engine::Ref* r : *controller_->sprites()) {
    auto* actor = static_cast<GameSprite*>(r);
    // Actors no longer available neither attract an arrow nor count as being in view.
    if (actor->typeId() != type || !actor->available()) continue;
    // Brought to window coordinates, so that the map's scale and offset are included when
    // comparing with the window and the band.
    const engine::Vec2 p = controller_->toWorld(actor->position());
    if (p.x >= 0 && p.x <= window.width && p.y >= 0 && p.y <= viewTop) *inView = true;
    const float d = p.distance(from);
    // Strictly nearer, so of two equally distant animals the first in the list is kept.
    if (best < 0 || d < best) {
      best = d;
      *at = p;
    }
  }
  return best >= 0;
}

// Runs on rule ticks and on map moves, as either can bring an animal into view or out of it.
void GameLayer::refreshEdgeArrows() {
  if (!controller_ || !controller_->sprites()) return;
  // A level without quotas has no arrows: nothing to place.
  if (!anyEdgeArrow_) return;
  const engine::Rect area = arrowArea();
  // The view reaches up to the band itself, while the arrows stop one size below it.
  const float viewTop = topBar_ ? worldBox(topBar_).minY() : contentSize().height;
  const engine::Vec2 centre{area.midX(), area.midY()};
  const int* counters = controller_->countSprite();
  for (int type = 0; type < KindTable::kMaxKinds; ++type) {
    engine::Node* arrow = edgeArrows_[type];
    if (!arrow) continue;
    engine::Vec2 target;
    bool inView = false;
    const bool any = nearestOfKind(type, centre, viewTop, &target, &inView);
    // An arrow shows while the quota still needs the kind, some are left and none is in sight.
    // Once the counter reaches zero it goes, even if such animals remain.
    const bool show = any && !inView && counters[type] > 0 && area.size.width > 0 && area.size.height > 0;
    arrow->setVisible(show);
    if (show) pointArrow(arrow, area, target);
  }
}

// On the line from the middle of the area to the target, at the area's edge.
void GameLayer::pointArrow(engine::Node* arrow, const engine::Rect& area, engine::Vec2 target) {
  const engine::Vec2 centre{area.midX(), area.midY()};
  const engine::Vec2 d = target - centre;
  // The part of the way to the target at which the first edge is met. With an area from (46, 46)
  // to (754, 394), the centre is (400, 220); a target at (1000, 520) gives 354 / 600 = 0.59 across
  // and 174 / 300 = 0.58 up. The smaller wins, so the arrow sits at (748, 394).
  float t = 0;
  // A target exactly on the centre has no direction: t stays 0 and nothing is divided by zero.
  if (d.x != 0 || d.y != 0) {
    t = 1e30f;
    if (d.x > 0) t = std::min(t, (area.maxX() - centre.x) / d.x);
    if (d.x < 0) t = std::min(t, (area.minX() - centre.x) / d.x);
    if (d.y > 0) t = std::min(t, (area.maxY() - centre.y) / d.y);
    if (d.y < 0) t = std::min(t, (area.minY() - centre.y) / d.y);
  }
  arrow->setPosition(centre + d * t);
  // atan2 counts counterclockwise and the sign is turned for setRotation: a target straight above
  // gives -90.
  if (engine::Node* tip = arrow->childByTag(kArrowTipTag)) tip->setRotation(-std::atan2(d.y, d.x) * kDegrees);
}

TargetView* GameLayer::targetView(int type) const {
  // Null for kinds outside the table and for kinds without a quota view.
  return type >= 0 && type < KindTable::kMaxKinds ? targetViews_[type] : nullptr;
}

// --- HUD ---------------------------------------------------------------------------

void GameLayer::refreshInfo() {
  if (!controller_) return;
  // Comes first, so that coins just granted are already in the values compared below.
  takeGrantedCoins();
  // The clocks keep their exact time left; their digits change once a second.
  if (totalTime_) totalTime_->value(controller_->downTotalTime());
  if (itemTime_) itemTime_->value(controller_->downItemTime());
  // The rule tick asks ten times a second; the rest of the bar changes far
  // less often.
  if (!hudShown_ || !controller_->hudShows(shownHud_)) {
    // Kept as the snapshot that hudShows compares with on the next tick.
    shownHud_ = controller_->hudValues();
    hudShown_ = true;
    showHud(shownHud_);
  }
  // Outside the test above, because actors move even when no number changes.
  refreshEdgeArrows();
}

// Each part filters repeats for itself: the coins through shownCoins_, the quotas inside
// TargetView.
void GameLayer::showHud(const GameControl::HudValues& values) {
  if (coinsLabel_ && values.coins != shownCoins_) {
    coinsLabel_->setString(Utility::toString(static_cast<int>(values.coins)));
    shownCoins_ = values.coins;
  }
  for (int type = 0; type < KindTable::kMaxKinds; ++type) {
    if (TargetView* view = targetViews_[type]) view->value(values.counters[type]);
  }
  refreshTimeWarning();
}

// Makes the bar pulse between red and black while a clock is at or below kTimeWarning. The item
// clock counts only in a level that limits it.
void GameLayer::refreshTimeWarning() {
  if (!topBar_ || !controller_) return;
  GameProfile* profile = controller_->profile();
  const bool itemClock = profile && profile->limitItemTime() > 0;
  const bool warn = controller_->downTotalTime() <= kTimeWarning ||
                    (itemClock && controller_->downItemTime() <= kTimeWarning);
  if (warn) {
    // A running pulse is left alone; starting another on each call would stack them. This takes
    // the bar to have no other actions.
    if (topBar_->actionCount() == 0) {
      topBar_->run(engine::act::forever(engine::act::sequence(
          {engine::act::tintTo(kTintSeconds, {255, 0, 0}), engine::act::tintTo(kTintSeconds, {0, 0, 0})})));
    }
  } else if (topBar_->actionCount() > 0) {
    topBar_->stopAllActions();
    // The pulse may stop halfway to red, so black is put back by hand.
    topBar_->setColor({0, 0, 0});
  }
}

// Adds coins that reached the settings during play to the level's own purse, and returns how many.
long GameLayer::takeGrantedCoins() {
  // An unchanged record holds no new coins: no lookup on every tick.
  if (AppCore::Setting.revision() == settingsSeen_) return 0;
  settingsSeen_ = AppCore::Setting.revision();
  const int stored = AppCore::Setting.coins();
  // Only a rise counts: 100 seen and 150 stored grants 50. A fall to 80 grants nothing but becomes
  // the new baseline, so a later 90 grants 10.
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
  // Measured from where the touch began to where it ended.
  if (std::hypot(dx, dy) >= 2 * ScreenSolution::sysDTouch) return;  // a drag, not a tap
  if (!controller_) return;
  const engine::Vec2 origin = controller_->position();
  // Relative to the map's origin; the map's scale is not taken out here.
  const PointF p(touch.location.x - origin.x, touch.location.y - origin.y);

  TutorialModel* step = AppCore::Tutorials.currentStep();
  // A step without its layer on screen does not hold taps back.
  if (step && tutorialLayer_) {
    if (tutorialStepIs(step, "msg")) {
      advanceTutorial();
      return;
    }
    // An item step names a button, not a cell: no tap on the map matches it.
    if (tutorialStepIs(step, "shop_item")) return;
    // For the remaining steps attr names a cell, with rows from the top as in level documents; a
    // tap anywhere else is dropped.
    const MatrixElement target = controller_->convertUI2GL(step->attr().c_str());
    if (!(controller_->getMatrix(&p) == target)) return;
  }
  controller_->touched(&p);
}

void GameLayer::gameControlUpdatePosition() {
  refreshEdgeArrows();
  TutorialModel* step = AppCore::Tutorials.currentStep();
  if (!controller_ || !tutorialLayer_ || !tutorialStepIs(step, "game_mx")) return;
  // Recomputed on each move, so the hand stays on its cell while the map slides or zooms.
  const MatrixElement target = controller_->convertUI2GL(step->attr().c_str());
  const PointF centre = controller_->getCenterCell(&target);
  const engine::Vec2 origin = controller_->position();
  const float scale = controller_->scaleX();
  // From map to window: an origin of -120, a scale of 0.5 and a cell centre at 400 give 80.
  tutorialLayer_->updateHandPosition(PointF(origin.x + scale * centre.x, origin.y + scale * centre.y));
  // The step ends when the fox stands on the cell, not when the cell is tapped. Kept last, as
  // advancing replaces the layer and the step used above.
  if (controller_->getFoxInMatrix() == target) advanceTutorial();
}

// --- tutorial ------------------------------------------------------------------------

void GameLayer::advanceTutorial() { showTutorialLayer(AppCore::Tutorials.nextStep()); }

void GameLayer::setButtonsEnabled(bool on) {
  for (Button* button : {pause_, fast_, hidden_, timeExpand_}) {
    if (button) button->setEnabled(on);
  }
}

// Shows one step, or with null puts the tutorial away and unlocks the buttons; advanceTutorial
// ends a tutorial that way when no step follows.
void GameLayer::showTutorialLayer(TutorialModel* step) {
  // The old layer goes before the focus changes, since gameControlUpdatePosition acts on a
  // tutorialLayer_ that is there.
  releaseChild(tutorialLayer_);
  if (controller_ && controller_->hasViewFocus()) controller_->setViewFocus(nullptr);
  if (!step) {
    setButtonsEnabled(true);
    return;
  }
  // Everything is locked first, then an item step frees the one button it names.
  setButtonsEnabled(false);
  // Stays at (0, 0) for steps that point at nothing, such as "msg".
  PointF p(0, 0);
  const std::string name = step->name();
  const std::string attr = step->attr();
  if (name == "game_mx" && controller_) {
    const MatrixElement cell = controller_->convertUI2GL(attr.c_str());
    // The view keeps the cell to tap in sight beside the fox.
    controller_->setViewFocus(&cell);
    const PointF centre = controller_->getCenterCell(&cell);
    const engine::Vec2 origin = controller_->position();
    const float scale = controller_->scaleX();
    p = PointF(origin.x + scale * centre.x, origin.y + scale * centre.y);
  } else if (name == "shop_item") {
    Button* item = attr == "fast" ? fast_ : attr == "hide" ? hidden_ : attr == "expandtime" ? timeExpand_ : nullptr;
    if (item) {
      // The press then arrives in buyItem, which applies the item and moves the tutorial on.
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
      // The pause button and the back key share one path.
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

// True when the controller accepted the item; buyItem charges for it on that answer alone.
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
  // Checked before the price, so a tutorial step works with an empty purse too.
  if (tutorialLayer_) {
    // The tutorial hands the item out for free.
    applyItem(tag);
    advanceTutorial();
    return;
  }
  const long price = tag == kFastTag ? kFastPrice : tag == kHiddenTag ? kHiddenPrice : kTimeExpandPrice;
  // Having exactly the price is enough. The coins are the controller's, not the stored ones.
  if (controller_->coins() < price) {
    showGetCoinsDialog();
    return;
  }
  if (!applyItem(tag)) return;  // nothing to apply it to: it costs nothing
  // Paid after the item took effect, so a refused item leaves the coins untouched.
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
  // With a dialog already open the pause dialog is not put on top of it.
  if (!scene || !scene->getCurrentDialog()) onKeyBackClicked();
}

void GameLayer::stResume() { LayerEx::stResume(); }

// Halts the layer, the controller and the sound together. playGame restarts the same three, so
// what is added to one belongs in the other.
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
  // Also drops a pending "invalid-level" call, so its dialog cannot open after the stop.
  unscheduleAll();
  stopAllActions();
  if (controller_) controller_->setGameStatus(GameControl::kStopped);
  AppCore::Sound.stopBg();
  AppCore::Sound.stopEffect();
}

// A restart is a full load of the same level, with a new controller and HUD.
void GameLayer::resetGame() { loadGame(level_); }

void GameLayer::nextLevel() {
  // There is nothing to load after the last level, so the closing dialog takes its place.
  if (level_ >= kLastLevel) {
    showGameEndDialog();
    return;
  }
  // Lifts a pause left from the level's end, which loadGame does not do by itself.
  playGame();
  loadGame(level_ + 1);
}

// The first ending wins: later calls get false and leave levelWon_ alone until loadGame clears
// levelOver_.
bool GameLayer::takeLevelEnd(bool won) {
  if (levelOver_) return false;
  levelOver_ = true;
  levelWon_ = won;
  return true;
}
