#pragma once
// A horizontal pager: full-width pages side by side, a swipe moves to the
// next or previous page and snaps it to the centre; dots show the page.
#include "core/Listener.h"
#include "core/Utility.h"
#include "engine/base/RefArray.h"
#include "engine/scene/Layer.h"

class ViewPage : public engine::Layer {
 public:
  // The owner callback's data: pages moved, or the view stopped.
  static constexpr int kMoved = 0;
  static constexpr int kStopped = 1;
  static constexpr float kSnapSeconds = 0.2f;

  static ViewPage* create(quorvane::SizeF size);
  ~ViewPage() override;

  using engine::Layer::init;
  virtual bool init(quorvane::SizeF size);

  void registTouchHandle(bool on);
  // The owner's member gets (this view, int* data); data lives for the call.
  void setCallBack(engine::Node* target, quorvane::CallBackND callback);
  void dotAreaHeight(int height) { dotAreaHeight_ = height; }
  int dotAreaHeight() const { return dotAreaHeight_; }
  void addPage(engine::Node* page);

  engine::RefArray* getPages() const { return pages_.get(); }
  engine::RefArray* getDots() const { return dots_.get(); }
  int currentPageIdx() const { return current_; }
  engine::Node* getCurrentPage() const;
  void setCurrentPageIdx(int index);
  void doMove2Page(int index);

  void doMove(float dx, float dy, float duration);
  bool move(float dx, float dy);
  void doSchedule(float dt);
  void doStop();
  void updateRenderPage();
  bool animating() const;

  // Public: an owner may forward its own touches here.
  bool onTouchBegan(const engine::Touch& touch) override;
  void onTouchMoved(const engine::Touch& touch) override;
  void onTouchEnded(const engine::Touch& touch) override;

 protected:
  ViewPage() = default;
  friend struct engine::NodeFactory;

 private:
  void layoutDots();
  void tellOwner(int data);

  bool tracking_ = false;
  double touchStart_ = 0;
  quorvane::PointF rate_;
  float duration_ = 0;
  float elapsed_ = 0;
  int dotAreaHeight_ = 20;
  engine::RefPtr<engine::RefArray> dots_;
  engine::RefPtr<engine::RefArray> pages_;
  int current_ = -1;
  engine::Node* target_ = nullptr;
  quorvane::CallBackND callback_ = nullptr;
};
