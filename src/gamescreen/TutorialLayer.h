#pragma once
// One tutorial step on screen: a pulsing hand at the point to tap and a
// dark text box in the corner away from it.
#include <string>

#include "core/Utility.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

class LabelBmEx;

class TutorialLayer : public engine::ColorLayer {
 public:
  static constexpr float kHandStartScale = 2.5f;
  static constexpr float kHandCycle = 0.5f;
  static constexpr uint8_t kBoxOpacity = 150;

  static TutorialLayer* create();
  bool init() override;

  // The point (0, 0) means no hand. An empty key means no text box.
  void setInfo(const std::string& textKey, quorvane::PointF handPoint);
  void setInfo(const std::string& textKey) { setInfo(textKey, quorvane::PointF(0, 0)); }
  void updateHandPosition(quorvane::PointF p);
  void handAnimationEnd();

  engine::Sprite* hand() const { return hand_; }
  engine::ColorLayer* box() const { return box_; }
  LabelBmEx* label() const { return label_; }

 protected:
  TutorialLayer() = default;
  friend struct engine::NodeFactory;

 private:
  void addBox(const std::string& textKey, quorvane::PointF handPoint);

  engine::Sprite* hand_ = nullptr;      // children
  engine::ColorLayer* box_ = nullptr;
  LabelBmEx* label_ = nullptr;
};
