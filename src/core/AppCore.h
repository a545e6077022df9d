#pragma once
// The core singleton: owns the shared services as static members, runs their
// start-up in a fixed order, keeps the tagged callback registry and brings
// work from other threads onto the main thread.
#include <functional>
#include <vector>

#include "core/AppSetting.h"
#include "core/LanguageManager.h"
#include "core/Listener.h"
#include "core/SoundManager.h"
#include "engine/scene/Node.h"

// Built by AppCore.cpp; include their headers where they are used.
class GameAnalyticsCom;
class GameServer;
class TutorialManager;

namespace quorvane {

class AppCore : public engine::Node {
 public:
  // Start-up progress bits of the init mask.
  static constexpr int kInitResources = 1;
  static constexpr int kInitConfig = 2;
  static constexpr int kInitCore = 4;
  static constexpr int kInitAdsConfig = 8;

  // Constructed in this order and destroyed in reverse.
  static LanguageManager Language;
  static SoundManager Sound;
  static AppSetting Setting;
  static GameAnalyticsCom GA;
  static TutorialManager Tutorials;

  static AppCore* create();  // autoreleased, or null
  static AppCore* current() { return _currentAppCore; }

  ~AppCore() override;
  bool init() override;
  // Background and foreground of the whole app.
  virtual void stPause();
  virtual void stResume();

  // True while a tutorial step is showing (Tutorials has a current step).
  static bool tutorialStepShowing();

  void initComplete(int bits) { initMask_ |= bits; }
  bool isInitCompleted() const { return (initMask_ & kInitResources) != 0; }
  int initMask() const { return initMask_; }
  bool firstView() const { return firstView_; }
  void firstView(bool first) { firstView_ = first; }

  // Points the loading listener at a target; both may be null.
  void setListener(engine::Node* target, CallBackND fn);
  Listener* loadingListener() const { return loading_; }
  // Loads the two sprite sheets, reporting 0.5 and 1.0 to the loading listener.
  void doLoadResource();

  // The registry owns what is added. Lookups take the entry added last.
  void addListener(Listener* listener);
  Listener* getListener(int tag) const;
  // Removes (and deletes) at most one entry: the one added last.
  void removeListener(int tag);
  size_t listenerCount() const { return listeners_.size(); }

  // Main thread: posts the node-and-data callback of the listener under `tag`.
  void callListener_GL_Thread(int tag, void* data);
  // The same, keeping `data` retained until the call has run (or is dropped).
  void callListener_GL_Thread(int tag, engine::Ref* data);
  // Any thread: the call runs on the main thread during a following frame,
  // and is dropped if no scene is running by then. A post made on the main
  // thread keeps its target alive until it has run. A post from another
  // thread holds only a handle: it is dropped if the target has died by
  // then, and the target must be alive while the post is made (the core, or
  // pass a handle taken on the main thread).
  void call_GL_Thread(engine::Node* target, CallBack fn);
  void call_GL_Thread(engine::Node* target, CallBackND fn, void* data);
  void call_GL_Thread(const engine::WeakRef<engine::Node>& target, CallBack fn);
  void call_GL_Thread(const engine::WeakRef<engine::Node>& target, CallBackND fn, void* data);
  // Keeps `data` alive until the posted call has run or is dropped. On the
  // main thread it retains `data`; from another thread it takes over the
  // caller's one reference (an object made there, never autoreleased and
  // never shown to the main thread), so no count is touched off the main
  // thread while the main thread may use the object.
  void call_GL_Thread(engine::Node* target, CallBackND fn, engine::Ref* data);
  void call_GL_Thread(const engine::WeakRef<engine::Node>& target, CallBackND fn,
                      engine::Ref* data);
  // Any thread: runs `fn` on the main thread during a following frame if a
  // scene is running then. Carry plain data (numbers, text, handles) and
  // build objects inside `fn`, on the main thread.
  void post_GL_Thread(std::function<void()> fn);

  // Online configuration requests; they never hold up the start.
  void loadConfigOnline();
  // Their replies: the body as a StringBox, or null when the request failed.
  void getConfigFinish(engine::Ref* reply);
  void getAdsConfigFinish(engine::Ref* reply);
  GameServer* gameServer() const { return gameServer_; }

  bool rateAsked = false;

 private:
  AppCore() = default;
  friend struct engine::NodeFactory;

  static AppCore* _currentAppCore;

  GameServer* gameServer_ = nullptr;
  bool firstView_ = true;
  int initMask_ = 0;
  Listener* loading_ = nullptr;
  std::vector<Listener*> listeners_;
};

}  // namespace quorvane
