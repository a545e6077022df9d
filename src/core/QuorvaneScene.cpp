/*
 * Shows an animated logo while resources load, then replaces itself with the scene the registered
 * maker builds. init lays out the picture and starts the endless sweep; onEnterDone starts the
 * loading and listens for its progress. loadResource only tells the core that the resources are
 * in. The switch happens in finishLoading, which each sweep end and each tap call to ask the core
 * whether it is complete.
 */
#include "core/QuorvaneScene.h"

#include "core/AppCore.h"
#include "core/ScreenSolution.h"
#include "engine/action/Action.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Audio.h"

using quorvane::AppCore;
using quorvane::ScreenSolution;

namespace {

QuorvaneScene::NextScene& nextSceneMaker() {
  // A function-local static is built on first use, so the maker can be set at any point of
  // start-up.
  static QuorvaneScene::NextScene make;
  return make;
}

}  // namespace

void QuorvaneScene::nextScene(NextScene make) { nextSceneMaker() = std::move(make); }

engine::Scene* QuorvaneScene::createScene() {
  engine::Scene* scene = engine::Scene::create();
  if (!scene) return nullptr;
  if (QuorvaneScene* layer = create()) scene->add(layer);
  return scene;
}

QuorvaneScene* QuorvaneScene::create() { return engine::makeNode<QuorvaneScene>(); }

bool QuorvaneScene::init() {
  const engine::Size window = engine::Director::get().windowSize();
  if (!initWith({255, 255, 255, 255}, window.width, window.height)) return false;
  // Needs ScreenSolution::init to have run. In a window 960 high, 24 design units become 48, which
  // puts the logo at y = 480 + 48 = 528.
  const int a = static_cast<int>(ScreenSolution::getHeightByDesign(24));

  engine::Sprite* logo = engine::Sprite::createWithImage(ScreenSolution::getImgStd("quorvane.png"));
  // Without its picture the scene still sweeps and moves on.
  if (!logo) logo = engine::Sprite::create();
  logo->setPosition(window.width * 0.5f, static_cast<float>(static_cast<int>(window.height * 0.5f + a)));
  logo->setScale(ScreenSolution::getScaleFitByStd());
  add(logo, 0);
  logo_ = logo;

  // Taken after position and scale are set, because the track's length and both ends of the sweep
  // come from it.
  const engine::Rect box = logo->boundingBox();
  const float y2 = static_cast<float>(static_cast<int>(box.minY() - a));
  const engine::Vec2 left{box.minX(), y2};
  const engine::Vec2 right{box.maxX(), y2};

  engine::ColorLayer* track = engine::ColorLayer::create({250, 250, 250, 255}, box.size.width, 4);
  track->setIgnoresAnchor(false);
  track->setAnchor({0, 0});
  track->setPosition(left);
  add(track, 0);
  track_ = track;

  // Both sides use the width ratio, so the block keeps its 2:1 shape: 16 x 8 in a window 1600
  // wide.
  const engine::Size blockSize = ScreenSolution::getSizeByWidthDesign(8, 4);
  engine::ColorLayer* block =
      engine::ColorLayer::create({150, 150, 150, 255}, blockSize.width, blockSize.height);
  block->setIgnoresAnchor(false);
  block->setAnchor({0.5f, 0});
  block->setPosition(left);
  add(block, 1);
  block_ = block;

  // finishLoading puts the block back at the left end; without that the next moveTo would have no
  // distance to cover.
  block->run(engine::act::forever(engine::act::sequence(
      {engine::act::moveTo(1.0f, right), engine::act::call([this] { finishLoading(); })})));

  setTouchEnabled(true);
  return true;
}

void QuorvaneScene::onEnterDone() {
  ColorLayer::onEnterDone();
  engine::Audio& audio = engine::Audio::get();
  audio.preloadMusic("sound/bg.mp3");
  audio.preloadMusic("sound/bg_game.mp3");
  audio.preloadEffect("sound/menu.mp3");
  audio.setEffectsVolume(0.5f);
  audio.setMusicVolume(0.5f);
  AppCore* core = AppCore::current();
  if (!core) return;
  core->loadConfigOnline();
  // Registered before doLoadResource, so that a report sent during that call already has a
  // receiver.
  core->setListener(this, quorvane::callbackND(&QuorvaneScene::loadResource));
  core->doLoadResource();
}

bool QuorvaneScene::onTouchBegan(const engine::Touch&) {
  finishLoading();
  return true;
}

void QuorvaneScene::finishLoading() {
  AppCore* core = AppCore::current();
  if (core && core->isInitCompleted()) {
    // Ends the sweep, so its callback cannot ask for the next scene again. Without a maker, or if
    // it returns null, this scene stays and only a tap tries once more.
    block_->stopAllActions();
    const NextScene& make = nextSceneMaker();
    if (engine::Scene* home = make ? make() : nullptr) engine::Director::get().replaceScene(home);
    return;
  }
  block_->setX(logo_->boundingBox().minX());
}

void QuorvaneScene::loadResource(engine::Node*, void* data) {
  // The comparison is exact: reports below 1.0 are ignored, and only a final 1.0 counts as loaded.
  if (!data || *static_cast<float*>(data) != 1.0f) return;
  AppCore* core = AppCore::current();
  if (!core) return;
  // The listener is removed first, so this layer gets no further reports once the resources are
  // marked complete.
  core->setListener(nullptr, nullptr);
  core->initComplete(AppCore::kInitResources);
}
