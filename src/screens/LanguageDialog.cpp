#include "screens/LanguageDialog.h"

#include "core/AppCore.h"
#include "core/ScreenSolution.h"
#include "engine/scene/Sprite.h"
#include "screens/LanguageChoice.h"
#include "ui/Button.h"

using quorvane::ScreenSolution;

LanguageDialog* LanguageDialog::create() { return engine::makeNode<LanguageDialog>(); }

void LanguageDialog::show() {
  const quorvane::SizeF size = ScreenSolution::getSizeByHeightDesign(480, 480);
  const float w = size.width, h = size.height;
  const float fit = ScreenSolution::getScaleFitByStd();
  if (Button* close = addMenuItemFrame(kCloseTag, "btn_bg_circlered.psd", "icon_delete.psd")) {
    close->setScale(fit);
    close->setPosition(w, h - ScreenSolution::getHeightByDesign(45));
  }
  const float x = static_cast<float>(static_cast<int>(w / 2));
  const int y1 = static_cast<int>(h - ScreenSolution::getHeightByDesign(80));
  const int y2 = static_cast<int>(static_cast<float>(y1) - ScreenSolution::getHeightByDesign(70));
  const std::pair<int, int> rows[] = {{kEnglishTag, y1}, {kVietnameseTag, y2}};
  for (const auto& [tag, y] : rows) {
    Button* button = addMenuItemFrame(tag, "btn_bg_rect.psd",
                                      engine::Sprite::createWithFrameName(languageFrameFor(tag)));
    if (!button) continue;
    button->setScale(fit);
    button->setPosition(x, static_cast<float>(y));
  }
  body()->setContentSize(size);
  doShow(kCenter);
}

void LanguageDialog::menuCallback(engine::Node* sender) {
  if (sender) {
    if (const char* code = languageCodeFor(sender->tag()))
      langChanged_ = quorvane::AppCore::Language.langCode(code);
  }
  dialogResult(sender);
}
