#pragma once
// The help pages. For now a plain framed box with its close button; the
// menus work brings the illustrated pager.
#include "core/Utility.h"
#include "ui/DialogEx.h"

class HelpDialog : public DialogEx {
 public:
  static constexpr int kCloseTag = 111;

  static HelpDialog* create();

  // 1-based start page; call before showing.
  void showPage(int page) { page_ = page; }
  int page() const { return page_; }
  virtual void addPageContent(int /*index*/, quorvane::SizeF /*size*/) {}

  void show() override;
  void showFinish() override {}
  void menuCallback(engine::Node* sender) override;

 protected:
  HelpDialog() = default;
  friend struct engine::NodeFactory;

 private:
  int page_ = 1;
};
