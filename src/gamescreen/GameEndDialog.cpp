#include "gamescreen/GameEndDialog.h"

#include "core/ScreenSolution.h"
#include "ui/Button.h"
#include "ui/LabelBmEx.h"
#include "ui/SpriteUtil.h"

using quorvane::ScreenSolution;
using quorvane::SpriteUtil;

GameEndDialog* GameEndDialog::create() { return engine::makeNode<GameEndDialog>(); }

void GameEndDialog::show() {
  const float H = ScreenSolution::getHeightByDesign(480);
  const float s = H / 5;
  const float pad = ScreenSolution::sysPadding;
  const float fit = ScreenSolution::getScaleFitByStd();
  auto whole = [](float v) { return static_cast<float>(static_cast<int>(v)); };

  const float y0 = whole(ScreenSolution::getWidthByDesign(50));
  struct Item { int tag; const char* icon; float x; };
  for (const Item& item : {Item{kLevelsTag, "icon_level.psd", (H - s) * 0.5f},
                           Item{kWebTag, "icon_web.psd", (H + s) * 0.5f}}) {
    if (Button* b = addMenuItemFrame(item.tag, "btn_bg_circle.psd", item.icon)) {
      b->setScale(fit);
      b->setAnchor({0.5f, 0.5f});
      b->setPosition(item.x, y0);
    }
  }
  const float y1 = whole(y0 + ScreenSolution::getWidthByDesign(50));
  float y2 = whole(y1 + pad);
  if (LabelBmEx* note = LabelBmEx::createKey("gameend_note", ScreenSolution::getWidthByDesign(440),
                                             LabelBmEx::Align::Center)) {
    note->setScale(fit);
    note->setAnchor({0.5f, 0});
    note->setPosition(H * 0.5f, y1);
    body()->add(note);
    y2 = whole(y1 + SpriteUtil::displaySize(note).height + pad);
  }
  float top = y2 + pad;
  if (LabelBmEx* title = LabelBmEx::createKey("gameend_title")) {
    title->setScale(fit);
    title->setAnchor({0.5f, 0});
    title->setPosition(H * 0.5f, y2);
    body()->add(title);
    top += SpriteUtil::displaySize(title).height;
  }
  body()->setContentSize({H, top});
  doShow(kCenter);
}

void GameEndDialog::menuCallback(engine::Node* sender) { dialogResult(sender); }
