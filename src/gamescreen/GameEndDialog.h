#pragma once
// Shown after the last level: the title, a note and the level-list and
// web-page buttons. It stays open until the scene is replaced.
#include "ui/DialogEx.h"

class GameEndDialog : public DialogEx {
 public:
  static constexpr int kLevelsTag = 109;
  static constexpr int kWebTag = 105;

  static GameEndDialog* create();

  void show() override;
  void menuCallback(engine::Node* sender) override;

 protected:
  GameEndDialog() = default;
  friend struct engine::NodeFactory;
};
