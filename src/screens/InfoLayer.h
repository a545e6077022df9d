#pragma once
// The credits: the logo and the roles with their names, rolling upward by
// themselves; a finger stops and drags them.
#include <string>
#include <vector>

#include "ui/LayerEx.h"

class InfoLayer : public LayerEx {
 public:
  static constexpr int kBackTag = 104;
  static constexpr int kWebTag = 105;
  static constexpr float kRollSpeed = 50.0f;  // units per second
  static constexpr float kScheduleInterval = 0.01f;

  static InfoLayer* create(engine::Size size);

  using LayerEx::init;
  bool init(engine::Size size) override;
  void createContentInfo();
  // A title key, then text lines up to a null.
  engine::Node* createInfo(const char* titleKey, ...);
  engine::Node* createInfo(const char* titleKey, const std::vector<std::string>& lines);
  void doScroll(float dy);
  virtual void doSchedule(float dt);
  void menuCallback(engine::Node* sender) override;
  void onKeyBackClicked() override;

  bool onTouchBegan(const engine::Touch& touch) override;
  void onTouchMoved(const engine::Touch& touch) override;
  void onTouchEnded(const engine::Touch& touch) override;

  bool autoRoll() const { return autoRoll_; }
  float rollY() const { return rollY_; }
  float bottomEdge() const { return bottom_; }
  engine::Node* credits() const { return credits_; }

 protected:
  InfoLayer() = default;
  friend struct engine::NodeFactory;

 private:
  void backToOptions();

  bool autoRoll_ = false;
  float rollY_ = 0;
  float bottom_ = 0;
  engine::Node* credits_ = nullptr;  // a child
};
