#pragma once
// A screen: a scene with a stack of modal dialogs, one optional modeless
// dialog, a queue of objects released one frame late, and a pause state.
#include <map>

#include "core/PausableScene.h"
#include "engine/base/RefArray.h"
#include "engine/scene/Scene.h"

class DialogBase;

class SceneEx : public engine::Scene, public quorvane::PausableScene {
 public:
  static constexpr int kDialogZ = 100;

  static SceneEx* create();
  ~SceneEx() override;
  bool init() override;

  // The running scene when it is a SceneEx, else null.
  static SceneEx* currentScene();
  static void showDlg(DialogBase* dialog, int tag);
  static void closeDlg();
  static void showModelessDlg(DialogBase* dialog);
  static void closeModelessDlg();
  // Links (neither retained) kept by the current scene, one per key.
  static void objLink(engine::Ref* object, engine::Ref* other);
  static engine::Ref* objLink(engine::Ref* object);
  static void removeObjLink(engine::Ref* object);

  virtual void showDialog(DialogBase* dialog, int tag);
  virtual void closeDialog();
  virtual engine::Node* getLayerActive();
  void stResume() override;
  void stPause() override;
  bool isStPause() const { return stPause_; }

  DialogBase* getCurrentDialog() const;
  size_t dialogCount() const { return dialogs_ ? dialogs_->count() : 0; }
  DialogBase* modelessDialog() const { return modeless_; }
  // Keeps the object alive until the next frame's release step.
  void asynRelease(engine::Ref* object);
  size_t releaseQueueSize() const { return releaseQueue_ ? releaseQueue_->count() : 0; }

 protected:
  SceneEx() = default;
  friend struct engine::NodeFactory;

 private:
  void drainReleaseQueue();
  void showModeless(DialogBase* dialog);
  void closeModeless();

  engine::RefPtr<engine::RefArray> releaseQueue_;
  engine::RefPtr<engine::RefArray> dialogs_;  // the last is on top
  DialogBase* modeless_ = nullptr;            // a child while shown
  bool stPause_ = false;
  std::map<engine::Ref*, engine::Ref*> links_;
};
