#include "screens/GetCoinsOptionDialog.h"

#include "core/ScreenSolution.h"
#include "ui/Button.h"

using quorvane::ScreenSolution;

GetCoinsOptionDialog* GetCoinsOptionDialog::create() { return engine::makeNode<GetCoinsOptionDialog>(); }

void GetCoinsOptionDialog::show() {
  const float w = ScreenSolution::getHeightByDesign(480);
  const float h = ScreenSolution::getHeightByDesign(300);
  if (Button* close = addMenuItemFrame(kCloseTag, "btn_bg_circlered.psd", "icon_delete.psd")) {
    close->setScale(ScreenSolution::getScaleFitByStd());
    close->setAnchor({0.5f, 0.5f});
    close->setPosition(w, h);
  }
  body()->setContentSize({w, h});
  doShow(kCenter);
}

void GetCoinsOptionDialog::menuCallback(engine::Node* sender) { dialogResult(sender); }
