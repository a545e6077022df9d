/*
 * Lays out a small box with two round buttons side by side and a close button on its corner, then
 * shows it centred. Sizes come from design units, and a press on a button that reaches
 * menuCallback is passed on unchanged as the dialog's result.
 */
#include "online/HighScoreOptionDialog.h"

#include "core/ScreenSolution.h"
#include "ui/Button.h"

using quorvane::ScreenSolution;

HighScoreOptionDialog* HighScoreOptionDialog::create() { return engine::makeNode<HighScoreOptionDialog>(); }

void HighScoreOptionDialog::show() {
  const float w = ScreenSolution::getHeightByDesign(480);
  const float h = ScreenSolution::getHeightByDesign(200);
  const float fit = ScreenSolution::getScaleFitByStd();
  struct Item { int tag; const char* icon; float x; float y; };
  // The x factors mirror each other around the middle: at a width of 480 and a height of 200 the
  // centres fall at 168 and 312, both 80 up.
  for (const Item& item : {Item{kCancelTag, "icon_back.psd", w * 0.35f, h * 0.4f},
                           Item{kPostTag, "icon_highscore.psd", w * 0.65f, h * 0.4f}}) {
    if (Button* b = addMenuItemFrame(item.tag, "btn_bg_circle.psd", item.icon)) {
      b->setScale(fit);
      b->setAnchor({0.5f, 0.5f});
      b->setPosition(item.x, item.y);
    }
  }
  if (Button* close = addMenuItemFrame(kCloseTag, "btn_bg_circlered.psd", "icon_delete.psd")) {
    close->setScale(fit);
    close->setAnchor({0.5f, 0.5f});
    close->setPosition(w, h);
  }
  body()->setContentSize({w, h});
  doShow(kCenter);
}

void HighScoreOptionDialog::menuCallback(engine::Node* sender) { dialogResult(sender); }
