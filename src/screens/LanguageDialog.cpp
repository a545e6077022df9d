#include "screens/LanguageDialog.h"

#include <algorithm>

#include "core/AppCore.h"
#include "core/ScreenSolution.h"
#include "engine/core/Director.h"
#include "screens/LanguageChoice.h"
#include "ui/LabelBmEx.h"
#include "ui/Layout.h"

using quorvane::ScreenSolution;

LanguageDialog* LanguageDialog::create() { return engine::makeNode<LanguageDialog>(); }

void LanguageDialog::show() {
  const engine::Size window = engine::Director::get().windowSize();
  const float P = ScreenSolution::sysPadding;
  const float fit = ScreenSolution::getScaleFitByStd();
  // The title's row shares its height with the close button; the grid
  // takes what the window leaves below it.
  const float closeH = ScreenSolution::getHeightByDesign(60) * fit;
  // Wide enough for two columns of the longest name where the window allows.
  const float w = std::min(window.width - 2 * ScreenSolution::sysMargin, ScreenSolution::getWidthByDesign(760));
  const engine::Rect room{{P, P}, {w - 2 * P, window.height - 2 * ScreenSolution::sysMargin - closeH - 3 * P}};
  engine::WeakRef<LanguageDialog> self(this);
  const engine::Rect grid = addLanguageGrid(menu(), room, [self](engine::MenuItem* s) {
    if (LanguageDialog* d = self.get()) d->menuCallback(s);
  });
  // Shrink the body to the grid: move the grid down to the padding.
  const float drop = grid.minY() - P;
  for (engine::Node* item : menu()->children()) item->setY(item->y() - drop);
  const float h = grid.size.height + 3 * P + closeH;
  body()->setContentSize({w, h});
  if (LabelBmEx* title = LabelBmEx::createKey("option_language")) {
    title->setScale(fit);
    ui::place(title, ui::Anchor::Centre, engine::Rect{{0, h - P - closeH}, {w, closeH}});
    body()->add(title);
  }
  ui::addCloseButton(this, kCloseTag);
  doShow(kCenter);
}

void LanguageDialog::menuCallback(engine::Node* sender) {
  if (sender) {
    if (const char* code = languageCodeFor(sender->tag()))
      langChanged_ = quorvane::AppCore::Language.langCode(code);
  }
  dialogResult(sender);
}
