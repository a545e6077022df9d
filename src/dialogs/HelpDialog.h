#pragma once
// Seven illustrated help pages in a clipped pager, opened at any page.
#include "core/Utility.h"
#include "ui/DialogEx.h"

class ViewPage;

class HelpDialog : public DialogEx {
 public:
  static constexpr int kPageCount = 7;
  static constexpr int kCloseTag = 111;
  static constexpr float kDotRoom = 16;  // the page dots' row, in artwork pixels

  static HelpDialog* create();

  void show() override;
  void showFinish() override;
  // 1-based; call before showing.
  void showPage(int page) { startPage_ = page; }
  virtual void addPageContent(int index, quorvane::SizeF size);
  void menuCallback(engine::Node* sender) override { dialogResult(sender); }

  ViewPage* pager() const { return pager_; }

 protected:
  HelpDialog() = default;
  friend struct engine::NodeFactory;

 private:
  int startPage_ = 1;
  ViewPage* pager_ = nullptr;  // inside the clipping node
};
