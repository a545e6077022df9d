/*
 * Stacks a row of buttons, a note and a title upwards, then lets the player pick one button. The
 * pick draws a random amount, books it at once, locks the remaining buttons and closes the dialog
 * after a short delay. coinsChanged_ is both the lock against a second pick and the flag the
 * opener can read.
 */
#include "screens/DailyAwardDialog.h"

#include <algorithm>

#include "core/AppCore.h"
#include "core/ScreenSolution.h"
#include "core/Utility.h"
#include "engine/action/Action.h"
#include "engine/core/Director.h"
#include "ui/Button.h"
#include "ui/LabelBmEx.h"
#include "ui/Layout.h"
#include "ui/SpriteUtil.h"
#include "ui/SpriteUtility.h"

using quorvane::AppCore;
using quorvane::ScreenSolution;
using quorvane::SpriteUtil;
using quorvane::Utility;

DailyAwardDialog* DailyAwardDialog::create() { return engine::makeNode<DailyAwardDialog>(); }

void DailyAwardDialog::show() {
  const float W = engine::Director::get().windowSize().width;
  // Four buttons divide the width into five equal gaps: at a width of 800 they stand at 160, 320,
  // 480 and 640.
  const float k = W / 5;
  const float fit = ScreenSolution::getScaleFitByStd();
  const auto y0 = static_cast<float>(static_cast<int>(ScreenSolution::getHeightByDesign(50)));
  for (int tag = 0; tag < kButtonCount; ++tag) {
    Button* button = addMenuItemFrame(tag, "btn_bg_circle.psd", "icon_help.psd");
    if (!button) continue;
    button->setScale(fit);
    button->setPosition(k * static_cast<float>(tag + 1), y0);
  }
  const auto y1 = static_cast<float>(static_cast<int>(y0 + ScreenSolution::getHeightByDesign(50)));
  // y2 and top start at the fallback position, so a note or title that cannot be created leaves no
  // gap in the stack.
  float y2 = y1;
  if (LabelBmEx* note = LabelBmEx::createKey("dailyaward_note", 0, engine::TextAlign::Center)) {
    note->setScale(fit);
    ui::wrapTo(note, std::min(W - 4 * ScreenSolution::sysPadding, ScreenSolution::getHeightByDesign(460) / 0.7f));
    note->setAnchor({0.5f, 0});
    note->setPosition(W / 2, y1);
    body()->add(note);
    y2 = static_cast<float>(static_cast<int>(y1 + SpriteUtil::displaySize(note).height + ScreenSolution::sysPadding));
  }
  float top = y2;
  if (LabelBmEx* title = LabelBmEx::createKey("dailyaward_title")) {
    title->setAnchor({0.5f, 0});
    title->setScale(fit);
    title->setPosition(W / 2, y2);
    body()->add(title);
    top = y2 + SpriteUtil::displaySize(title).height + ScreenSolution::sysPadding;
  }
  body()->setContentSize({W, static_cast<float>(static_cast<int>(top))});
  doShow(kCenter);
}

void DailyAwardDialog::menuCallback(engine::Node* sender) {
  // The dialog stays open for kCloseDelay after a pick; this test keeps a further call in that
  // time from paying again.
  if (!sender || coinsChanged_) return;
  const int amount = kAmounts[Utility::random(0, kButtonCount)];
  if (engine::Sprite* coin = SpriteUtility::createCoin(Utility::toString(amount).c_str())) {
    coin->setScale(1.3f * ScreenSolution::getScaleFitByStd());
    coin->setPosition(sender->position());
    body()->add(coin);
  }
  sender->setVisible(false);
  // Coins and the daily mark are stored before the delay starts, so the award does not depend on
  // the closing action being run.
  AppCore::Setting.addCoins(amount);
  AppCore::Setting.dailyAward(true);
  coinsChanged_ = true;
  won_ = amount;
  for (engine::Node* child : menu()->children()) {
    auto* item = dynamic_cast<engine::MenuItem*>(child);
    if (item && item != sender) item->setEnabled(false);
  }
  run(engine::act::sequence(
      {engine::act::delay(kCloseDelay), engine::act::call([this] { endDialog(); })}));
}

void DailyAwardDialog::endDialog() { dialogResult(nullptr); }
