/*
 * Shows the credits as one tall column that rolls upward and starts again from below.
 * createContentInfo() stacks the logo and the sections in a single node and records the column's
 * top in rollY_ and its bottom in bottom_. doScroll() moves both together, fed by the timer or by
 * a dragging finger, and the touch handlers switch the timer's share off and on through autoRoll_.
 */
#include "screens/InfoLayer.h"

#include <cstdarg>

#include "core/AppCore.h"
#include "core/DeploymentSettings.h"
#include "core/ScreenSolution.h"
#include "device/UtilityOs.h"
#include "engine/core/Director.h"
#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "screens/OptionLayer.h"
#include "ui/Button.h"
#include "ui/LabelBmEx.h"
#include "ui/Layout.h"

using quorvane::DeploymentSettings;
using quorvane::ScreenSolution;

namespace {

constexpr const char* kVersion = "1.0.0";
constexpr float kTitleScale = 0.7f;

// One credits block: the title is a language key, the lines are shown as they stand.
struct Section {
  const char* titleKey;
  std::vector<std::string> lines;
};

// Who made the game; support and web addresses belong to the deployment.
std::vector<Section> sections() {
  const DeploymentSettings& deploy = DeploymentSettings::shared();
  return {
      {"info_version", {kVersion}},
      {"info_producer", {"Mira Halvorsen"}},
      {"info_game_designer", {"Tomas Reyne", "Ilse Varga"}},
      {"info_graphic_designer", {"Noor Castell", "Bram Okafor"}},
      {"info_programming", {"Jun Aldana"}},
      {"info_qa", {"Pia Lindqvist", "Olek Marsh"}},
      {"info_sound", {"Kestrune sound workshop"}},
      {"info_support", {deploy.feedbackEmail()}},
      {"info_copyright", {"(c) 2026 Quorvane Games. All rights reserved.", deploy.makerPage()}},
  };
}

}  // namespace

InfoLayer* InfoLayer::create(engine::Size size) { return engine::makeNode<InfoLayer>(size); }

bool InfoLayer::init(engine::Size size) {
  if (!LayerEx::init(size)) return false;
  autoRoll_ = true;
  createContentInfo();
  const float fit = ScreenSolution::getScaleFitByStd();
  if (Button* back = addMenuItemFrame(kBackTag, "btn_bg_circle.psd", "icon_back.psd")) {
    back->setScale(fit);
    ui::placeKeepingAnchor(back, ui::Anchor::BottomLeft, size, ui::edgeButtonMargin());
  }
  if (Button* web = addMenuItemFrame(kWebTag, "btn_bg_circle.psd", "icon_web.psd")) {
    web->setScale(fit);
    ui::placeKeepingAnchor(web, ui::Anchor::BottomRight, size, ui::edgeButtonMargin());
  }
  setKeysEnabled(true);
  setTouchEnabled(true, true);
  // doSchedule() multiplies the speed by the elapsed time, so the interval changes how smooth the
  // roll is, not how fast.
  schedule("InfoLayer.doSchedule", [this](float dt) { doSchedule(dt); }, kScheduleInterval);
  return true;
}

// The lines must be const char* and end with a null pointer of that type; without it the loop
// reads past the arguments. The texts are copied before the vector overload builds the node.
engine::Node* InfoLayer::createInfo(const char* titleKey, ...) {
  std::vector<std::string> lines;
  va_list args;
  va_start(args, titleKey);
  for (const char* line = va_arg(args, const char*); line; line = va_arg(args, const char*))
    lines.emplace_back(line);
  va_end(args);
  return createInfo(titleKey, lines);
}

engine::Node* InfoLayer::createInfo(const char* titleKey, const std::vector<std::string>& lines) {
  engine::Sprite* node = engine::Sprite::create();
  LabelBmEx* title = LabelBmEx::createKey(titleKey);
  if (!node || !title) return nullptr;
  title->setAnchor({0.5f, 1});
  title->setPosition(0, 0);
  title->setScale(kTitleScale);
  node->add(title);
  // `a` is the depth used so far below the node's origin. A title 40 high counts as 28 after
  // scaling; with two lines of 30 the second stands at -58 and the block ends up 88 deep.
  float a = title->contentSize().height * kTitleScale;
  for (const std::string& text : lines) {
    LabelBmEx* line = LabelBmEx::createText(text.c_str());
    if (!line) continue;
    line->setAnchor({0.5f, 1});
    line->setPosition(0, -a);
    node->add(line);
    a += line->contentSize().height;
  }
  // The texts hang below the origin, so this size doesn't enclose them; the height tells
  // createContentInfo() how far down to put the next block.
  node->setContentSize({1, a});
  return node;
}

void InfoLayer::createContentInfo() {
  const float gap = static_cast<float>(static_cast<int>(5 * ScreenSolution::sysPadding));
  const quorvane::PointF p = ScreenSolution::getPointByDesign(400, 360);
  engine::Layer* node = engine::Layer::create();
  if (!node) return;
  node->setName("scroll");  // the roll passes the window's edges
  node->setAnchor({0.5f, 0});
  float logoHeight = 0;
  if (engine::Sprite* logo = engine::Sprite::createWithFrameName("kestrune.psd")) {
    logo->setAnchor({0.5f, 1});
    logo->setScale(ScreenSolution::getScaleFillByStd());
    logo->setPosition(0, 0);
    node->add(logo, 0);
    logoHeight = logo->contentSize().height * logo->scaleY();
  }
  const float fit = ScreenSolution::getScaleFitByStd();
  // Sections start one gap under the logo: with a logo of 100 and a gap of 20 the first stands at
  // -120, and if it is 88 high the next stands at -228.
  auto y = static_cast<float>(static_cast<int>(-logoHeight - gap));
  for (const Section& section : sections()) {
    engine::Node* info = createInfo(section.titleKey, section.lines);
    if (!info) continue;
    info->setScale(fit);
    info->setAnchor({0.5f, 0});
    info->setPosition(0, y);
    node->add(info);
    y = static_cast<float>(static_cast<int>(y - info->contentSize().height * info->scaleY() - gap));
  }
  // The logo hangs from the column's top, so adding half its height centres it on the design point
  // where the home menu has its logo.
  rollY_ = p.y + logoHeight / 2;
  // `y` is negative and already includes the gap after the last section.
  bottom_ = rollY_ + y;
  node->setPosition(p.x, rollY_);
  add(node, 0);
  credits_ = node;
}

void InfoLayer::doScroll(float dy) {
  // The column's height, taken before anything moves, so that either reset can put bottom_ back at
  // the right distance.
  const auto span = static_cast<float>(static_cast<int>(rollY_ - bottom_));
  if (rollY_ + dy <= 0) {
    // Dragged down as far as it goes: the top rests on the bottom edge.
    rollY_ = 0;
    bottom_ = -span;
  } else {
    rollY_ += dy;
    bottom_ += dy;
  }
  if (credits_) credits_->setY(rollY_);
  // With a window 480 high and a span of 910 this happens once rollY_ passes 1390. The node was
  // placed before this test, so it takes its new position on the next call, while the column is
  // out of sight above.
  if (bottom_ > engine::Director::get().windowSize().height) {
    // Every line has left at the top: start again from below.
    rollY_ = 0;
    bottom_ = -span;
  }
}

void InfoLayer::doSchedule(float dt) {
  if (autoRoll_) doScroll(kRollSpeed * dt);
}

bool InfoLayer::onTouchBegan(const engine::Touch&) {
  // The timer keeps firing during a drag, so without this the roll would add to the finger's
  // movement.
  autoRoll_ = false;
  return true;
}

void InfoLayer::onTouchMoved(const engine::Touch& touch) {
  // Both points are converted to the layer's coordinates first, so the column moves by as much as
  // the finger does.
  doScroll(toLocal(touch.location).y - toLocal(touch.previous).y);
}

void InfoLayer::onTouchEnded(const engine::Touch&) { autoRoll_ = true; }

void InfoLayer::menuCallback(engine::Node* sender) {
  if (!sender) return;
  if (sender->tag() == kBackTag) backToOptions();
  if (sender->tag() == kWebTag) os::UtilityOs::openUrl(DeploymentSettings::shared().makerPage());
}

void InfoLayer::onKeyBackClicked() { backToOptions(); }

void InfoLayer::backToOptions() {
  // If the options layer cannot be created, the credits stay on screen.
  if (OptionLayer* options = OptionLayer::create(contentSize())) switchTo(options);
}
