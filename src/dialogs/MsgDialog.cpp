/*
 * Stacks a dialog's menu items into a centred column, puts an optional message node above them and
 * a close button at the top right. The setters may run in any order before show(), which measures
 * everything and sizes the body to fit before handing over to doShow(). Button presses come back
 * through menuCallback().
 */
#include "dialogs/MsgDialog.h"

#include "core/ScreenSolution.h"
#include "engine/core/Director.h"
#include "ui/Button.h"
#include "ui/LabelBmEx.h"
#include "ui/SceneEx.h"

using quorvane::ScreenSolution;

MsgDialog* MsgDialog::create() { return engine::makeNode<MsgDialog>(); }

MsgDialog* MsgDialog::createWithText(const std::string& text, float width) {
  MsgDialog* box = create();
  LabelBmEx* label = LabelBmEx::createText(text.c_str(), width, engine::TextAlign::Center);
  if (!box || !label) return nullptr;
  box->setContentMsg(label);
  box->showExitButton();
  return box;
}

MsgDialog::~MsgDialog() = default;

void MsgDialog::setContentMsg(engine::Node* content) {
  if (content == content_.get()) return;
  // Only content that an earlier show() put into the body is taken out; the new node waits for the
  // next show().
  if (content_ && content_->parent() == body()) content_->removeFromParent(true);
  content_ = content;
}

void MsgDialog::showExitButton() {
  if (exit_) return;
  exit_ = addMenuItemFrame(kExitTag, "btn_bg_circlered.psd", "icon_delete.psd");
  if (!exit_) return;
  exit_->setName("close");  // Escape presses it
  exit_->setScale(ScreenSolution::getScaleFitByStd());
}

void MsgDialog::show() {
  const float W = engine::Director::get().windowSize().width;
  const float P = ScreenSolution::sysPadding;
  const float fit = ScreenSolution::getScaleFitByStd();
  int y = static_cast<int>(P);

  // Last added at the bottom; the column grows upward.
  const std::vector<engine::Node*> items = menu()->children();
  // With padding 10 and two buttons 40 high, the centres land at 30 and 80 and y ends at 110; a
  // message then starts at 120. The casts drop the fraction at each step.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    engine::Node* item = *it;
    item->setScale(fit);
    item->setAnchor({0.5f, 0.5f});
    const float h = item->contentSize().height * item->scaleY();
    item->setPosition(W * 0.5f, static_cast<float>(y) + h * 0.5f);
    y = static_cast<int>(static_cast<float>(y) + h + P);
  }
  if (content_) {
    y = static_cast<int>(static_cast<float>(y) + P);
    content_->setAnchor({0.5f, 0});
    content_->setScale(fit);
    content_->setPosition(W * 0.5f, static_cast<float>(y));
    if (content_->parent() != body()) body()->add(content_.get());
    y = static_cast<int>(static_cast<float>(y) + P + content_->contentSize().height * content_->scaleY());
  }
  if (exit_) exit_->setPosition(W - ScreenSolution::getWidthD2S(50), static_cast<float>(y));
  body()->setContentSize({W, static_cast<float>(y)});
  doShow(kCenter);
}

void MsgDialog::menuCallback(engine::Node* sender) {
  // Holds the box through the listener's work, since exit_ is read after dialogResult() returns.
  engine::RefPtr<MsgDialog> keep(this);
  dialogResult(sender);
  if (sender && sender == exit_) SceneEx::closeDlg();
}
