#include "core/AppCore.h"

#include <algorithm>

#include "core/PausableScene.h"
#include "core/ScreenSolution.h"
#include "device/UtilityOs.h"
#include "engine/base/Boxed.h"
#include "engine/core/Director.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Scene.h"
#include "engine/services/Audio.h"
#include "engine/services/HttpClient.h"
#include "engine/services/MainThreadQueue.h"
#include "gamescreen/TutorialManager.h"
#include "online/GameAnalyticsCom.h"
#include "online/GameServer.h"
#include "online/JsonReply.h"

namespace quorvane {

// Definition order is construction order.
LanguageManager AppCore::Language;
SoundManager AppCore::Sound;
AppSetting AppCore::Setting;
GameAnalyticsCom AppCore::GA;
TutorialManager AppCore::Tutorials;

AppCore* AppCore::_currentAppCore = nullptr;

namespace {

bool sceneRunning() { return engine::Director::get().runningScene() != nullptr; }

// Hands `call` to the main thread. It is dropped if no scene is running when
// it is posted (checked on the main thread only, where the director lives) or
// when it is due, and if its target has died by then. On the main thread the
// target is retained until the call has run, so a node released in between
// is still called; from another thread only the handle travels and no count
// is touched there. `data` is kept until the call has run or is dropped, and
// let go on the main thread.
void postToMain(const engine::WeakRef<engine::Node>& target, std::function<void(engine::Node*)> call,
                engine::Ref* data = nullptr) {
  engine::MainThreadQueue& queue = engine::MainThreadQueue::get();
  const bool onMain = queue.onMainThread();
  if (onMain && !sceneRunning()) return;
  engine::RefPtr<engine::Node> keep;
  engine::RefPtr<engine::Ref> held;
  if (onMain) {
    keep = target.get();
    held = data;
  } else {
    held = engine::RefPtr<engine::Ref>::adopt(data);
  }
  queue.postFor<engine::Node>(
      target, [keep = std::move(keep), held = std::move(held), call = std::move(call)](engine::Node* node) {
        if (sceneRunning()) call(node);
      });
}

}  // namespace

AppCore* AppCore::create() { return engine::makeNode<AppCore>(); }

bool AppCore::tutorialStepShowing() { return Tutorials.currentStep() != nullptr; }

AppCore::~AppCore() {
  delete loading_;
  loading_ = nullptr;
  while (!listeners_.empty()) {
    delete listeners_.back();
    listeners_.pop_back();
  }
  delete gameServer_;
  gameServer_ = nullptr;
  engine::HttpClient::get().shutdown();
  if (_currentAppCore == this) _currentAppCore = nullptr;
}

bool AppCore::init() {
  if (!Node::init()) return false;
  _currentAppCore = this;
  ScreenSolution::init();
  Setting.init();
  GA.init();
  Tutorials.init();
  loading_ = new Listener();
  initComplete(kInitCore);
  // The engine draws in two dimensions only: there is no projection to set.
  return true;
}

void AppCore::setListener(engine::Node* target, CallBackND fn) {
  if (!loading_) return;
  loading_->obj(target);
  loading_->callBackND(fn);
}

void AppCore::doLoadResource() {
  const std::string sheets[] = {ScreenSolution::getImgStd("sprite.plist"),
                                ScreenSolution::getImgStd("help.plist")};
  for (int i = 0; i < 2; ++i) {
    engine::SpriteFrameCache::get().addSheet(sheets[i]);
    float progress = static_cast<float>(i + 1) * 0.5f;
    if (loading_) loading_->doCallBackND(this, &progress);
  }
  initComplete(kInitResources);
}

void AppCore::addListener(Listener* listener) {
  if (listener) listeners_.push_back(listener);
}

Listener* AppCore::getListener(int tag) const {
  for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it) {
    if ((*it)->tagId() == tag) return *it;
  }
  return nullptr;
}

void AppCore::removeListener(int tag) {
  for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it) {
    if ((*it)->tagId() == tag) {
      delete *it;
      listeners_.erase(std::next(it).base());
      return;
    }
  }
}

void AppCore::callListener_GL_Thread(int tag, void* data) {
  Listener* listener = getListener(tag);
  if (!listener) return;
  call_GL_Thread(listener->obj(), listener->callBackND(), data);
}

void AppCore::callListener_GL_Thread(int tag, engine::Ref* data) {
  Listener* listener = getListener(tag);
  if (!listener) return;
  call_GL_Thread(listener->obj(), listener->callBackND(), data);
}

void AppCore::call_GL_Thread(engine::Node* target, CallBack fn) {
  call_GL_Thread(engine::WeakRef<engine::Node>(target), fn);
}

void AppCore::call_GL_Thread(engine::Node* target, CallBackND fn, void* data) {
  call_GL_Thread(engine::WeakRef<engine::Node>(target), fn, data);
}

void AppCore::call_GL_Thread(engine::Node* target, CallBackND fn, engine::Ref* data) {
  call_GL_Thread(engine::WeakRef<engine::Node>(target), fn, data);
}

void AppCore::call_GL_Thread(const engine::WeakRef<engine::Node>& target, CallBack fn) {
  if (!target.identity() || !fn) return;
  postToMain(target, [fn](engine::Node* node) { (node->*fn)(); });
}

void AppCore::call_GL_Thread(const engine::WeakRef<engine::Node>& target, CallBackND fn, void* data) {
  if (!target.identity() || !fn) return;
  postToMain(target, [fn, data](engine::Node* node) { (node->*fn)(node, data); });
}

void AppCore::call_GL_Thread(const engine::WeakRef<engine::Node>& target, CallBackND fn,
                             engine::Ref* data) {
  if (!target.identity() || !fn) {
    // A reference handed over from another thread is let go on the main thread.
    if (data && !engine::MainThreadQueue::get().onMainThread())
      engine::MainThreadQueue::get().post([held = engine::RefPtr<engine::Ref>::adopt(data)] {});
    return;
  }
  postToMain(target, [fn, data](engine::Node* node) { (node->*fn)(node, data); }, data);
}

void AppCore::post_GL_Thread(std::function<void()> fn) {
  if (!fn) return;
  engine::MainThreadQueue& queue = engine::MainThreadQueue::get();
  if (queue.onMainThread() && !sceneRunning()) return;
  queue.post([fn = std::move(fn)] {
    if (sceneRunning()) fn();
  });
}

void AppCore::loadConfigOnline() {
  delete gameServer_;  // once per launch; a second call starts afresh
  gameServer_ = new GameServer();
  gameServer_->owner(this);
  const std::string& base = gameServer_->baseUrl();
  const std::string platform = os::UtilityOs::os();
  gameServer_->doGetData(PackageBase::formatUrl("%s/mobile/GameConfig?gameCode=%s&os=%s", base.c_str(),
                                                GameServer::kGameCode, platform.c_str()),
                         this, callbackO(&AppCore::getConfigFinish));
  gameServer_->doGetData(
      PackageBase::formatUrl("%s/game/%s/%s/", base.c_str(), GameServer::kGameCode, platform.c_str()),
      this, callbackO(&AppCore::getAdsConfigFinish));
}

void AppCore::getConfigFinish(engine::Ref* reply) {
  auto* body = dynamic_cast<engine::StringBox*>(reply);
  rapidjson::Document doc;
  if (body && JsonReply::parse(body->value(), doc) && doc.IsObject()) {
    if (JsonReply::isText(doc, "ipaddress")) Setting.IPAddress(JsonReply::text(doc, "ipaddress"));
    const std::string agent = JsonReply::text(doc, "useragent");
    Setting.UserAgent(agent.empty() ? os::UtilityOs::userAgent() : agent);
  }
  initComplete(kInitConfig);
}

void AppCore::getAdsConfigFinish(engine::Ref* /*reply*/) {
  // The ads network is configured on the device side; the reply is only read.
  initComplete(kInitAdsConfig);
}

void AppCore::stPause() {
  engine::Director& director = engine::Director::get();
  director.pause();
  engine::Audio::get().pauseMusic();
  if (auto* scene = dynamic_cast<PausableScene*>(director.runningScene())) scene->stPause();
}

void AppCore::stResume() {
  doLoadResource();
  engine::Director& director = engine::Director::get();
  director.resume();
  engine::Audio::get().resumeMusic();
  if (auto* scene = dynamic_cast<PausableScene*>(director.runningScene())) scene->stResume();
}

}  // namespace quorvane
