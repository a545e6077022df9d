#pragma once
// The first-launch language screen; a choice continues to the home menu.
#include "ui/LayerEx.h"

class LanguageLayer : public LayerEx {
 public:
  static LanguageLayer* create(engine::Size size);

  using LayerEx::init;
  bool init(engine::Size size) override;
  void menuCallback(engine::Node* sender) override;
  // There is nothing to go back to.
  void onKeyBackClicked() override { LayerEx::onKeyBackClicked(); }

 protected:
  LanguageLayer() = default;
  friend struct engine::NodeFactory;
};
