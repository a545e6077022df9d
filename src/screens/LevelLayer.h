#pragma once
// The level list: the 28 levels on one swipeable page (numbers where
// playable, locks elsewhere), three coming-soon pages, page backgrounds
// that zoom and fade as their page slides away, back, coins and free coins.
#include "core/Utility.h"
#include "engine/base/RefArray.h"
#include "ui/LayerEx.h"

class ViewPage;

class LevelLayer : public LayerEx {
 public:
  static constexpr int kLevelCount = 28;
  static constexpr int kColumns = 7;
  static constexpr int kRows = 4;
  static constexpr engine::Color3 kLockedTint{150, 150, 150};
  static constexpr float kCell = 90.0f;  // design units between buttons
  static constexpr int kMaxLevelPages = 2;
  static constexpr int kComingSoonPages = 3;
  static constexpr int kMaxBackgrounds = 4;
  // Buttons and dialogs.
  static constexpr int kBackTag = 104;
  static constexpr int kLevelTag = 109;
  static constexpr int kGetCoinsTag = 125;
  static constexpr int kGetCoinsDialog = 18;

  static LevelLayer* create(engine::Size size);
  ~LevelLayer() override;

  using LayerEx::init;
  bool init(engine::Size size) override;
  void createContent(quorvane::SizeF size);
  engine::Node* createContentPage(quorvane::PointF position, int& level);
  engine::Node* createContentPageCommingSoon(quorvane::PointF position);
  virtual void viewPagesUpdate(engine::Node* sender, void* data);
  void menuCallback(engine::Node* sender) override;
  void onKeyBackClicked() override;
  void showGetCoinsDialog();
  void showGetCoinsDialog_dialogResult(engine::Node* sender, void* data);

  bool onTouchBegan(const engine::Touch& touch) override;
  void onTouchMoved(const engine::Touch& touch) override;
  void onTouchEnded(const engine::Touch& touch) override;
  void onTouchCancelled(const engine::Touch& touch) override;

  // Level L is playable when L <= completed + 1.
  static bool unlocked(int level, int completed) { return level <= completed + 1; }
  static int completedLevels();

  engine::RefArray* levelMenus() const { return levelMenus_.get(); }
  engine::RefArray* pageBackgrounds() const { return backgrounds_.get(); }
  ViewPage* pager() const { return pager_; }
  engine::Node* coinBadge() const { return coinInfo_; }
  int pressedMenu() const { return pressed_; }

 protected:
  LevelLayer() = default;
  friend struct engine::NodeFactory;

 private:
  engine::Menu* pressedMenuNode() const;

  engine::RefPtr<engine::RefArray> levelMenus_;
  int pressed_ = -1;
  ViewPage* pager_ = nullptr;  // a child
  engine::RefPtr<engine::RefArray> backgrounds_;
  engine::Node* coinInfo_ = nullptr;  // a child
};
