#include "online/HighScoreDialog.h"

#include "core/ScreenSolution.h"
#include "ui/Button.h"

using quorvane::ScreenSolution;

HighScoreDialog* HighScoreDialog::create() { return engine::makeNode<HighScoreDialog>(); }

void HighScoreDialog::show() {
  const quorvane::SizeF size = ScreenSolution::getSizeByWidthDesign(540, 480);
  if (Button* close = addMenuItemFrame(kCloseTag, "btn_bg_circlered.psd", "icon_delete.psd")) {
    close->setScale(ScreenSolution::getScaleFitByStd());
    close->setPosition(size.width, size.height - ScreenSolution::getHeightByDesign(45));
  }
  body()->setContentSize({size.width, size.height});
  doShow(0);
}
