#include "screens/LanguageLayer.h"

#include "core/AppCore.h"
#include "core/ScreenSolution.h"
#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"
#include "screens/HomeLayer.h"
#include "screens/LanguageChoice.h"
#include "ui/Button.h"

using quorvane::ScreenSolution;

LanguageLayer* LanguageLayer::create(engine::Size size) {
  return engine::makeNode<LanguageLayer>(size);
}

bool LanguageLayer::init(engine::Size size) {
  if (!LayerEx::init(size)) return false;
  const engine::Size window = engine::Director::get().windowSize();
  const float fit = ScreenSolution::getScaleFitByStd();
  const float x = static_cast<float>(static_cast<int>(window.width / 2));
  const int y1 = static_cast<int>(window.height - ScreenSolution::getWidthByDesign(100));
  const int y2 = static_cast<int>(static_cast<float>(y1) - ScreenSolution::getWidthByDesign(70));
  const std::pair<int, int> rows[] = {{kEnglishTag, y1}, {kVietnameseTag, y2}};
  for (const auto& [tag, y] : rows) {
    Button* button = addMenuItemFrame(tag, "btn_bg_rect.psd",
                                      engine::Sprite::createWithFrameName(languageFrameFor(tag)));
    if (!button) continue;
    button->setScale(fit);
    button->setPosition(x, static_cast<float>(y));
  }
  return true;
}

void LanguageLayer::menuCallback(engine::Node* sender) {
  if (sender) {
    if (const char* code = languageCodeFor(sender->tag())) quorvane::AppCore::Language.langCode(code);
  }
  if (HomeLayer* home = HomeLayer::create(contentSize())) switchTo(home);
}
