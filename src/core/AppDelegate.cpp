#include "core/AppDelegate.h"

#include "core/AppCore.h"
#include "core/QuorvaneScene.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/Audio.h"

using quorvane::AppCore;

AppDelegate::AppDelegate(QuorvaneScene::NextScene home) : home_(std::move(home)) {}

AppDelegate::~AppDelegate() {
  core_.reset();  // the core first, then the audio it may still use
  engine::Audio::shutdown();
}

bool AppDelegate::launched() {
  engine::Director& director = engine::Director::get();
  // The window already exists (the backend made it with kWindowTitle), and
  // the engine draws no statistics overlay.
  director.setFrameInterval(1.0f / 60.0f);
  if (AppCore* core = AppCore::create()) core_ = core;
  QuorvaneScene::nextScene(home_);
  director.runScene(QuorvaneScene::createScene());
  return true;
}

void AppDelegate::enteredBackground() {
  if (core_) core_->stPause();
}

void AppDelegate::willEnterForeground() {
  if (core_) core_->stResume();
}

void AppDelegate::closeApp() { engine::Director::get().end(); }
