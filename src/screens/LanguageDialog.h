#pragma once
// The language choice as a dialog, opened from the options.
#include "ui/DialogEx.h"

class LanguageDialog : public DialogEx {
 public:
  static constexpr int kCloseTag = 111;

  static LanguageDialog* create();
  void show() override;
  void showFinish() override {}
  void menuCallback(engine::Node* sender) override;
  bool langChanged() const { return langChanged_; }

 protected:
  LanguageDialog() = default;
  friend struct engine::NodeFactory;

 private:
  bool langChanged_ = false;
};
