/*
 * Fills the window, less a margin of twice sysMargin, with the language grid and leaves for the
 * home menu on a press.
 */
#include "screens/LanguageLayer.h"

#include "core/AppCore.h"
#include "core/ScreenSolution.h"
#include "engine/core/Director.h"
#include "screens/HomeLayer.h"
#include "screens/LanguageChoice.h"

using quorvane::ScreenSolution;

LanguageLayer* LanguageLayer::create(engine::Size size) {
  return engine::makeNode<LanguageLayer>(size);
}

bool LanguageLayer::init(engine::Size size) {
  if (!LayerEx::init(size)) return false;
  const engine::Size window = engine::Director::get().windowSize();
  const float m = ScreenSolution::sysMargin * 2;
  addLanguageGrid(menu(), {{m, m}, {window.width - 2 * m, window.height - 2 * m}},
                  [this](engine::MenuItem* s) { menuCallback(s); });
  return true;
}

void LanguageLayer::menuCallback(engine::Node* sender) {
  if (sender) {
    if (const char* code = languageCodeFor(sender->tag())) quorvane::AppCore::Language.langCode(code);
  }
  // Reached for an unknown tag or a null sender too. HomeLayer is created after the language is
  // set, so it is built under the new one.
  if (HomeLayer* home = HomeLayer::create(contentSize())) switchTo(home);
}
